// Stop and probe on a scripted line (the stop wait is recorded, not slept).

#include <gtest/gtest.h>

#include <unistd.h>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "tests/link/ScriptedLinkTest.h"

namespace ks::test {
namespace {

using ProbeStop = ScriptedLinkTest;

TEST_F(ProbeStop, StopOnAClosedLinkDoesNothing) {
  EXPECT_EQ(EcrStop(), -1);
  EXPECT_TRUE(trace().empty());
}

TEST_F(ProbeStop, StopReleasesThenWaits) {
  openPort();
  EXPECT_EQ(EcrStop(), 1);
  EXPECT_EQ(trace(), LineTrace(TraceBuilder().sent({plainRelease()}).waited()));
}

// 0 and 100 lie just outside the range on either side. The port is open, so -2 can only come from
// the number.
TEST_F(ProbeStop, ProbeOfRegisterNumbersOutside1To99SendsNothing) {
  openPort();
  EXPECT_EQ(EcrProbe(0), -2);
  EXPECT_EQ(EcrProbe(100), -2);
  EXPECT_TRUE(trace().empty());
}

TEST_F(ProbeStop, ProbeWithoutAnOpenPort) { EXPECT_EQ(EcrProbe(3), -1); }

// The probe stops the line, sends five fill bytes, polls sixteen times without an answer, then
// stops it again. Register 3 is addressed as the two digits "03", and that address stays in the
// link state although the probe failed.
TEST_F(ProbeStop, ProbeOfASilentRegister) {
  openPort();
  EXPECT_EQ(EcrProbe(3), -3);
  TraceBuilder expected;
  expected.sent({plainRelease()}).waited().sent({fill(5)});
  for (int i = 0; i < 16; ++i) expected.sent({poll("03")}).silence();
  expected.sent({plainRelease()}).waited();
  EXPECT_EQ(trace(), LineTrace(expected));
  EXPECT_EQ(std::string(linkState().deviceAddress, 2), "03");
}

TEST_F(ProbeStop, ProbeOfARegisterThatAnswersTheFirstPoll) {
  openPort();
  // The 0xFF inside the text has the same value as a fill byte, yet the reply must still be read
  // through to its check bytes.
  peer->queue(selectionReply({'K', 0xFF, 'S'}));
  EXPECT_EQ(EcrProbe(3), 1);
  const LineTrace expected = TraceBuilder()
                                 .sent({plainRelease()})
                                 .waited()
                                 .sent({fill(5), poll("03")})
                                 .received({selectionReply({'K', 0xFF, 'S'})})
                                 .sent({acknowledge(), plainRelease()})
                                 .waited();
  EXPECT_EQ(trace(), expected);
}

TEST_F(ProbeStop, ProbeAcceptsAnAnswerOnTheLastPoll) {
  // Fifteen bytes that are not LF spoil fifteen polls; the sixteenth is answered.
  openPort();
  // Each wrong byte uses up one poll, so fifteen of them leave only the sixteenth for the reply.
  // The empty input afterwards shows the reply was read to its end.
  peer->queue({repeat(0x00, 15), selectionReply(text("OK"))});
  EXPECT_EQ(EcrProbe(7), 1);
  EXPECT_TRUE(peer->input.empty());
}

TEST_F(ProbeStop, ProbeRaisesThePriorityForTheWholeExchange) {
  openPort();
  const int before = currentNice();
  // Starts true and is ANDed at every send, so a single send at the ordinary priority turns it
  // false for good. A lower nice value means a higher priority.
  bool everRaised = true;
  peer->onSend = [&] { everRaised = everRaised && currentNice() < before; };
  EXPECT_EQ(EcrProbe(3), -3);
  // Granted to a privileged test run only; elsewhere it must simply not matter.
  if (geteuid() == 0 && before > -20) {
    EXPECT_TRUE(everRaised);
  }
}

}  // namespace
}  // namespace ks::test
