/*
 * Formats bytes as hex runs; direction_ remembers the open run between calls, so add() knows
 * whether to continue the line or begin a new one.
 */
#include "sim/TraceWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace ks {

TraceWriter::TraceWriter(const std::string& path) {
  // The mode 0600 applies only when open creates the file; an existing one keeps its permissions.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) throw std::runtime_error("cannot write the trace " + path + ": " + std::strerror(errno));
}

TraceWriter::~TraceWriter() {
  endRun();
  ::close(fd_);
}

void TraceWriter::endRun() {
  // Without a run in progress nothing is written, so repeated calls leave no empty lines.
  if (direction_ == 0) return;
  put("\n");
  direction_ = 0;
}

void TraceWriter::add(char direction, std::string_view bytes) {
  if (bytes.empty()) return;
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3 + 3);
  // After "R 06", a tool byte 0x11 adds LF and "T 11".
  if (direction != direction_) {
    if (direction_ != 0) text += '\n';
    text += direction;
    direction_ = direction;
  }
  for (char c : bytes) {
    const auto byte = uint8_t(c);
    text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  put(text);
}

// One write per call, so a reader sees whole bytes; a failed write is not
// worth stopping the register for.
void TraceWriter::put(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

}  // namespace ks
