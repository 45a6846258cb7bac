#pragma once
// A pseudo-terminal for tests of the real serial line: the test holds the
// master side and the link opens the slave by its path.

#include <cstdint>
#include <string>
#include <vector>

namespace ks::test {

// The slave's line settings, as the kernel holds them.
struct SlaveSettings {
  unsigned speed = 0;  // bit/s, arbitrary speeds included
  bool eightBits = false, twoStopBits = false, parity = false, hardwareFlow = false, softwareFlow = false;
};

class PseudoTerminal {
 public:
  PseudoTerminal();  // fails the test (ADD_FAILURE) when no pty can be had
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& slavePath() const { return slavePath_; }
  bool valid() const { return master_ >= 0; }
  void send(const std::vector<uint8_t>& bytes);
  // Up to `count` bytes, waiting at most `timeoutMs` for each.
  std::vector<uint8_t> receive(size_t count, int timeoutMs = 2000);
  SlaveSettings slaveSettings() const;
  // The far side hangs up: the master is closed.
  void hangUp();

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace ks::test
