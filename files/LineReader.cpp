#include "files/LineReader.h"

#include <algorithm>

namespace ks {

bool LineReader::fill() {
  if (failed_ || !in_.good()) return false;
  in_.read(buffer_.data(), std::streamsize(buffer_.size()));
  end_ = size_t(in_.gcount());
  pos_ = 0;
  if (in_.bad()) failed_ = true;
  return end_ > 0;
}

int LineReader::peek() {
  if (pos_ == end_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

int LineReader::get() {
  const int c = peek();
  if (c >= 0) ++pos_;
  return c;
}

LineReader::Status LineReader::next(std::string& line) {
  line.clear();
  while (line.size() < kLineReadLimit) {
    if (pos_ == end_ && !fill()) break;
    // Copy the plain bytes in one go, up to a line end or the limit.
    const size_t room = std::min(end_ - pos_, kLineReadLimit - line.size());
    const char* from = buffer_.data() + pos_;
    const char* stop = std::find_if(from, from + room, [](char c) { return c == '\n' || c == '\r'; });
    line.append(from, stop);
    pos_ += size_t(stop - from);
    if (stop == from + room) continue;
    const char c = char(get());
    if (c == '\r' && peek() == '\n') continue;  // a CR before LF is dropped and not counted
    line += c;
    if (c == '\n') break;
  }
  if (failed_) return Status::Failed;
  if (line.empty()) return Status::End;
  if (line == "\n") return Status::EmptyLine;
  return Status::Line;
}

}  // namespace ks
