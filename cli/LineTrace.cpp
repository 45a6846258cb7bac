#include "cli/LineTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ks {

std::unique_ptr<LineTrace> LineTrace::create(const std::string& path, std::string& error) {
  // No O_TRUNC here: an existing file is emptied only once it is private.
  // O_NONBLOCK keeps a FIFO from holding the open; it is refused below, and
  // on a regular file the flag changes nothing.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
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
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // A line reaches the file as soon as its run ends, so a trace of a run that
  // was cut short still holds everything up to the last change of direction.
  std::setvbuf(file, nullptr, _IOLBF, 0);
  return std::unique_ptr<LineTrace>(new LineTrace(file));
}

LineTrace::~LineTrace() {
  if (direction_) std::fputc('\n', file_);
  std::fclose(file_);
}

void LineTrace::add(char direction, const uint8_t* data, size_t size) {
  if (size == 0) return;
  if (direction != direction_) {
    if (direction_) std::fputc('\n', file_);
    std::fputc(direction, file_);
    direction_ = direction;
  }
  static const char digits[] = "0123456789abcdef";
  for (size_t i = 0; i < size; ++i) {
    const char hex[3] = {' ', digits[data[i] >> 4], digits[data[i] & 0x0F]};
    std::fwrite(hex, 1, sizeof hex, file_);
  }
}

}  // namespace ks
