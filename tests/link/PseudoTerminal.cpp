/*
 * Plays the far device of a serial line by holding the master side of a pseudo-terminal. What send
 * writes arrives at the slave as input, and receive collects what the line under test wrote there.
 * A master_ of -1 means no terminal is held, either because none could be opened or because it was
 * hung up.
 */
#include "tests/link/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ks::test {

// In its own file: the kernel's termios2 cannot share a unit with <termios.h>.
bool readSlaveTermios2(int master, unsigned& speed, unsigned& cflag, unsigned& iflag);

PseudoTerminal::PseudoTerminal() {
  int slave = -1;
  char name[256] = {};
  if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    master_ = -1;
    return;
  }
  // The slave keeps the kernel's cooked defaults (echo, CR/LF mapping,
  // XON/XOFF): raw mode must come from the line under test.
  ::close(slave);
  slavePath_ = name;
}

PseudoTerminal::~PseudoTerminal() { hangUp(); }

void PseudoTerminal::send(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  // write may accept only part of the bytes, so the loop goes on from the first one not yet taken.
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ADD_FAILURE() << "writing to the pty master failed";
      return;
    }
    done += size_t(n);
  }
}

std::vector<uint8_t> PseudoTerminal::receive(size_t count, int timeoutMs) {
  std::vector<uint8_t> bytes;
  while (bytes.size() < count) {
    pollfd p{master_, POLLIN, 0};
    // The time-out starts afresh on every pass, and running out returns the bytes gathered so far.
    if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) break;
    uint8_t chunk[512];
    // The cap leaves bytes beyond count in the terminal for the next call.
    const ssize_t n = ::read(master_, chunk, std::min(sizeof chunk, count - bytes.size()));
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

SlaveSettings PseudoTerminal::slaveSettings() const {
  unsigned speed = 0, cflag = 0, iflag = 0;
  SlaveSettings s;
  // A failed query returns the defaults, recognisable by a speed of 0.
  if (!readSlaveTermios2(master_, speed, cflag, iflag)) return s;
  s.speed = speed;
  // CSIZE covers several bits, so the masked value is compared with CS8, while the flags below are
  // tested as bits.
  s.eightBits = (cflag & CSIZE) == CS8;
  s.twoStopBits = cflag & CSTOPB;
  s.parity = cflag & PARENB;
  s.hardwareFlow = cflag & CRTSCTS;
  s.softwareFlow = iflag & (IXON | IXOFF | IXANY);
  return s;
}

void PseudoTerminal::hangUp() {
  if (master_ >= 0) ::close(master_);
  // Resetting to -1 keeps the destructor from closing a descriptor number that may have been
  // reused since an explicit hang-up.
  master_ = -1;
}

}  // namespace ks::test
