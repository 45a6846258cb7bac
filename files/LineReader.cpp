#include "files/LineReader.h"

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
    int c = get();
    if (c < 0) break;
    if (c == '\r' && peek() == '\n') c = get();
    line += char(c);
    if (c == '\n') break;
  }
  if (failed_) return Status::Failed;
  if (line.empty()) return Status::End;
  if (line == "\n") return Status::EmptyLine;
  return Status::Line;
}

}  // namespace ks
