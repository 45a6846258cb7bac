/*
 * Gives a test a fresh scripted line and two fake port names, and checks afterwards that the
 * thread's nice value is back where it started.
 */
#include "tests/link/ScriptedLinkTest.h"

#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "link/PortList.h"

namespace ks::test {

int currentNice() { return getpriority(PRIO_PROCESS, id_t(gettid())); }

void ScriptedLinkTest::SetUp() {
  niceBefore_ = currentNice();
  setenv("KS740_PORTS", "/dev/fake1:/dev/fake2", 1);
  peer = installScriptedLine();
}

void ScriptedLinkTest::TearDown() {
  EXPECT_EQ(currentNice(), niceBefore_) << "the thread's priority was not restored";
  resetLinkState();
  setPortListSource(nullptr);
  unsetenv("KS740_PORTS");
}

void ScriptedLinkTest::openPort() {
  ASSERT_EQ(EcrOpenPort(1, 19200), 1);
  // Drops the events of opening, so a trace starts with the operation under test.
  peer->trace.clear();
}

}  // namespace ks::test
