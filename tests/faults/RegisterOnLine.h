#pragma once
// A register simulated in this process at the far end of the link's serial
// line: what the tool writes goes to the register's protocol machine, what
// the machine answers is what the tool reads. A read with nothing to read
// times out at once. The register can be made to fall silent for good after
// it has sent a given number of bytes: a peer that hangs up, at any byte of
// a transaction.

#include <cstdint>
#include <deque>
#include <memory>

#include "sim/RegisterMachine.h"
#include "sim/RegisterTables.h"

namespace ks::test {

struct RegisterPeer {
  explicit RegisterPeer(long bytesBeforeSilence = -1) : budget(bytesBeforeSilence) {}

  RegisterTables tables{1};
  RegisterMachine machine{1, tables, SimFaults{}};
  std::deque<uint8_t> answer;  // sent by the register, not yet read
  long budget;                 // bytes the register still sends; -1 without end
  long sent = 0;               // bytes the register has sent
  int openLines = 0;           // lines of the link open on this peer now
  int mostOpenLines = 0;

  bool silent() const { return budget == 0; }
  void hear(const uint8_t* data, size_t size);
};

// Lines of ports opened from now on lead to `peer`; the link starts afresh.
void connectLinkTo(std::shared_ptr<RegisterPeer> peer);

}  // namespace ks::test
