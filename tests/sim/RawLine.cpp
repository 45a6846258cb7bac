/*
 * Drives a terminal device with plain system calls: the constructor opens it and sets it raw, send
 * writes, and two readers collect what comes back. Each read follows a poll with a time limit, so
 * a silent simulator ends the read early instead of hanging the test.
 */
#include "tests/sim/RawLine.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "link/Ecr.h"

namespace ks {

RawLine::RawLine(const std::string& path, int stopBits) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  termios settings{};
  ::tcgetattr(fd_, &settings);
  ::cfmakeraw(&settings);
  ::cfsetspeed(&settings, B19200);
  // cfmakeraw leaves CSTOPB alone, so both cases set it explicitly and no earlier setting on the
  // device carries over.
  if (stopBits == 2) settings.c_cflag |= CSTOPB;
  else settings.c_cflag &= ~CSTOPB;
  ::tcsetattr(fd_, TCSANOW, &settings);
}

RawLine::~RawLine() { ::close(fd_); }

void RawLine::send(const Bytes& bytes) {
  if (::write(fd_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) throw std::runtime_error("write failed");
}

Bytes RawLine::readReplyLine() {
  Bytes line;
  size_t afterCr = 0;
  bool sawCr = false;
  while (!sawCr || afterCr < 2) {
    pollfd in{fd_, POLLIN, 0};
    uint8_t byte;
    if (::poll(&in, 1, 2000) != 1 || ::read(fd_, &byte, 1) != 1) break;
    line.push_back(byte);
    // Counting starts after the first CR, so a check byte that is itself 0x0D still counts as one
    // of the two.
    if (sawCr) ++afterCr;
    else sawCr = byte == 0x0D;
  }
  return line;
}

Bytes RawLine::readWaiting() {
  Bytes bytes;
  for (;;) {
    pollfd in{fd_, POLLIN, 0};
    uint8_t buffer[256];
    if (::poll(&in, 1, 0) != 1) return bytes;
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return bytes;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

Bytes requestFrame(const std::string& text) {
  Bytes frame(text.size() + 4);
  EcrFrame(text.c_str(), frame.data());
  return frame;
}

}  // namespace ks
