#pragma once
// Fixture: the link on a scripted line mapped to COM1 and COM2, with a check
// that every operation leaves the thread's priority as it found it.

#include <gtest/gtest.h>

#include <memory>

#include "tests/link/LinkBytes.h"
#include "tests/link/ScriptedLine.h"

namespace ks::test {

// The calling thread's nice value.
int currentNice();

class ScriptedLinkTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens COM1 at 19200 and forgets what that put on the line.
  void openPort();
  // Everything the link put on or took from the line since openPort().
  const LineTrace& trace() const { return peer->trace; }

  std::shared_ptr<ScriptedPeer> peer;

 private:
  int niceBefore_ = 0;
};

}  // namespace ks::test
