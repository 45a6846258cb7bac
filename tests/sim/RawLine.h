#pragma once
// A bare serial-line client for the simulator's end-to-end tests: opens the
// pseudo-terminal, sets its line settings with termios, writes bytes and
// reads reply lines. It knows nothing of the tool's link on purpose.

#include <termios.h>

#include <string>

#include "tests/support/Trace.h"

namespace ks {

class RawLine {
 public:
  // Opens `path` raw at 19200 bit/s; `stopBits` 1 or 2. Throws std::runtime_error.
  RawLine(const std::string& path, int stopBits);
  ~RawLine();
  RawLine(const RawLine&) = delete;
  RawLine& operator=(const RawLine&) = delete;

  void send(const Bytes& bytes);

  // Reads until `first`, the bytes up to and including CR and two more
  // (a whole reply line); stops early after 2 s without a byte.
  Bytes readReplyLine();

  // Whatever has arrived, without waiting.
  Bytes readWaiting();

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// The request frame of `text` with the frame CRC.
Bytes requestFrame(const std::string& text);

}  // namespace ks
