#include "link/TraceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace ks {

std::unique_ptr<TraceFile> TraceFile::create(const std::string& path, std::string& error) {
  // No O_TRUNC here: an existing file is emptied only once it is private.
  // O_NONBLOCK keeps a FIFO from holding the open; it is refused below.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat info = {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::ftruncate(fd, 0) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TraceFile>(new TraceFile(fd));
}

TraceFile::~TraceFile() {
  endRun();
  ::close(fd_);
}

void TraceFile::endRun() {
  if (direction_ == 0) return;
  put("\n");
  direction_ = 0;
}

void TraceFile::add(char direction, std::string_view bytes) {
  if (bytes.empty()) return;
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 3 + 3);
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
// worth stopping a transfer for.
void TraceFile::put(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

}  // namespace ks
