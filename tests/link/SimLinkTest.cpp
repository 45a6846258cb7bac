// The link end to end: the real serial line on the simulator's pty, every
// byte checked against the simulator's trace.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "link/LinkTesting.h"
#include "tests/link/LinkBytes.h"
#include "tests/link/ScriptedLine.h"
#include "tests/support/ExpectSent.h"
#include "tests/support/SimProcess.h"

namespace ks::test {
namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds since start, rounded down. Clock is the steady clock, so a change of the
// system time during a test cannot distort the figure.
long long millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The simulator's check bytes: the frame CRC of the reply text and its CR.
std::array<uint8_t, 2> simCheck(const std::string& replyText) {
  // The CRC covers the text and its CR but not the LF in front. For "01;" that is the four bytes
  // 30 31 3B 0D.
  const Bytes covered = join({text(replyText), {0x0D}});
  const uint16_t crc = EcrCrc(covered.data(), covered.size());
  // High byte first: a CRC of 0x9878 becomes 0x98, 0x78.
  return {uint8_t(crc >> 8), uint8_t(crc & 0xFF)};
}

// What simulated register 01 sends: its selection reply "01;", and replies.
Bytes simSelection(const std::string& ecr = "01;") { return selectionReply(text(ecr), simCheck(ecr)); }
// Wraps a reply text as the register sends it after a request, as opposed to simSelection(), which
// answers a handshake or poll. Both take their check bytes from simCheck().
Bytes simReply(const std::string& replyText) { return requestReply(text(replyText), simCheck(replyText)); }

// The simulator's trace as the scripted line's: T runs sent, R runs received.
LineTrace lineTrace(const Trace& simTrace) {
  TraceBuilder builder;
  // Runs keep their order, so a comparison also checks who spoke when. A run marked neither T nor
  // R is left out.
  for (const TraceRun& run : simTrace) {
    if (run.dir == 'T') builder.sent({run.bytes});
    if (run.dir == 'R') builder.received({run.bytes});
  }
  return builder;
}

// Runs each test against its own simulator. start() must come first, because sim is null until
// then and the trace helpers use it without checking.
class SimLink : public testing::Test {
 protected:
  void SetUp() override { resetLinkState(); }
  // The port is closed while the simulator still runs, since sim is destroyed only after
  // TearDown(). The result is ignored because a test may have closed the port itself.
  void TearDown() override {
    EcrClosePort(1);
    resetLinkState();
    unsetenv("KS740_PORTS");
  }
  // Starts the simulator as COM1, opens it and empties the trace.
  void start(std::vector<std::string> options = {}, int32_t baud = 19200) {
    // On a second call the new simulator is built before the old one is destroyed. The variable
    // must name the new link path before the port is opened.
    sim = std::make_unique<SimProcess>(std::move(options));
    setenv("KS740_PORTS", sim->linkPath().c_str(), 1);
    // A failure here leaves only start(), not the test that called it. An open port is refused
    // with -3, so a test must close COM1 before it calls start() again.
    ASSERT_EQ(EcrOpenPort(1, baud), 1) << EcrLastErrorText();
    sim->clearTrace();
  }
  // Both directions in order. sync() comes before the trace is read, so that the simulator has
  // caught up with what the link did.
  LineTrace trace() {
    sim->sync();
    return lineTrace(sim->trace());
  }
  // Only the link's own bytes, run together. Use trace() where the order between sending and
  // receiving matters.
  Bytes sent() {
    sim->sync();
    return sentBytes(sim->trace());
  }
  Bytes received() {
    sim->sync();
    return receivedBytes(sim->trace());
  }
  // Reads as the transfers do: up to ten calls.
  int32_t readWithRetries(int32_t table, int32_t record) {
    // Starting at -1 lets the loop run at least once. It ends at the first result that is not
    // negative; after ten failures the last error code is returned.
    int32_t result = -1;
    for (int attempt = 0; attempt < 10 && result < 0; ++attempt) result = EcrReadRecord(1, table, record, buffer, 0);
    return result;
  }

  std::unique_ptr<SimProcess> sim;
  // Zeroed for each test, so it reads as an empty string until a read fills it.
  char buffer[250] = {};
};

// True if needle occurs as one unbroken run. An empty needle is found in any haystack that is not
// empty.
bool contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The request is spelled out byte by byte here, so it does not depend on frame(): LF, "R2;1;", CR
// and the check bytes 98 78. The expected reply is rebuilt from buffer, so the trace shows that
// the caller got exactly the text that travelled.
TEST_F(SimLink, WorkedExampleReadOfRecord1OfTable2) {
  start();
  const int32_t length = EcrReadRecord(1, 2, 1, buffer, 0);
  ASSERT_GT(length, 4);
  EXPECT_EQ(std::string(buffer, 4), "2;1;");
  EXPECT_EQ(std::strlen(buffer), size_t(length));
  EXPECT_EQ(trace(), LineTrace(TraceBuilder()
                                   .sent({fill(11), handshake("01")})
                                   .received({simSelection()})
                                   .sent({acknowledge(), fill(11), {0x0A, 0x52, 0x32, 0x3B, 0x31, 0x3B, 0x0D, 0x98, 0x78}})
                                   .received({simReply(buffer)})
                                   .sent({acknowledge(), readRelease()})));
}

TEST_F(SimLink, WriteThenReadBackARecordHoldingTheLetterYa) {
  start();
  const std::string record = "\xD1\xEA\xEB\xE0\xE4 \xFF;";  // "Склад я;": я is 0xFF
  // A write returns the length of its frame: 6 bytes of "W10;3;", 8 of record, and 4 for LF, CR
  // and two check bytes, 18 in all.
  ASSERT_EQ(EcrWriteRecord(1, 10, 3, record.c_str(), 0), int32_t(6 + record.size() + 4));
  EXPECT_EQ(trace(), LineTrace(TraceBuilder()
                                   .sent({fill(11), handshake("01")})
                                   .received({simSelection()})
                                   .sent({acknowledge(), fill(11), frame("W10;3;" + record)})
                                   .received({simReply("10;3;")})
                                   .sent({acknowledge(), writeRelease()})));
  EXPECT_EQ(sim->storedRecords(10).at(3), record);

  sim->clearTrace();
  // A read returns the length of the text: 5 bytes of "10;3;" and 8 of record, 13 in all. The 0xFF
  // must survive here, although the same value is dropped as fill from selection and write
  // replies.
  ASSERT_EQ(EcrReadRecord(1, 10, 3, buffer, 0), int32_t(5 + record.size()));
  EXPECT_EQ(std::string(buffer), "10;3;" + record);
  EXPECT_EQ(trace(), LineTrace(TraceBuilder()
                                   .sent({fill(11), handshake("01")})
                                   .received({simSelection()})
                                   .sent({acknowledge(), fill(11), frame("R10;3;")})
                                   .received({simReply("10;3;" + record)})
                                   .sent({acknowledge(), readRelease()})));
}

TEST_F(SimLink, FramesWithCrcBytesZeroCrAndLfArriveIntact) {
  start();
  // CRC 0D 74 and AC 0A: the register takes both frames (no E01).
  ASSERT_GT(EcrReadRecord(1, 0, 72, buffer, 0), 0);
  // The check bytes of these two requests contain a CR (0D) and an LF (0A), the bytes that
  // otherwise mark the ends of a text.
  EXPECT_EQ(std::string(buffer, 5), "0;72;");
  ASSERT_GT(EcrReadRecord(1, 0, 117, buffer, 0), 0);
  EXPECT_EQ(std::string(buffer, 6), "0;117;");
  // CRC 00 0E: table 3 has no record 161, which the register can only say
  // ("E04") after the frame's CRC has checked out.
  sim->clearTrace();
  EXPECT_EQ(EcrReadRecord(1, 3, 161, buffer, 0), -15);
  // The zero comes right after the CR, so the frame must be sent by its length and not as a C
  // string.
  EXPECT_TRUE(contains(sent(), {0x0A, 'R', '3', ';', '1', '6', '1', ';', 0x0D, 0x00, 0x0E}));
  EXPECT_TRUE(contains(received(), text("E04")));
  EXPECT_FALSE(contains(received(), text("E01")));
}

TEST_F(SimLink, FirstReplyByteNotAckEndsAReadButNotAWrite) {
  // Two refusals are ordered: the read uses up the first and gives up at once, the write meets the
  // second and tries again.
  start({"--not-ack", "2"});
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -12);
  EXPECT_TRUE(expectBytes(sent(), {fill(11), handshake("01"), acknowledge(), fill(11), frame("R9;1;")}));

  sim->clearTrace();
  // 11 is the frame length: 7 bytes of "W9;1;1;" and 4 around them. The second attempt starts at
  // the handshake, without the 11 fill bytes that open the transaction.
  EXPECT_EQ(EcrWriteRecord(1, 9, 1, "1;", 0), 11);
  EXPECT_TRUE(expectBytes(sent(), {fill(11), handshake("01"), acknowledge(), fill(11), frame("W9;1;1;"),  // NAK
                          handshake("01"), acknowledge(), fill(11), frame("W9;1;1;"), acknowledge(),
                          writeRelease()}));
  EXPECT_EQ(sim->storedRecords(9).at(1), "1;");
}

// A -12 says how the request failed: silence after a selection is a
// register that does not answer, a reply broken off or not acknowledged is a
// damaged one.
TEST_F(SimLink, AMinus12SaysWhetherTheRequestMetSilence) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    int32_t silent;
  } cases[] = {
      {"selected, then silent", {"--silent-record", "9:1"}, 1},
      {"a reply cut short", {"--cut-reply", "2"}, 0},
      {"not acknowledged", {"--not-ack", "11"}, 0},  // one read, then the write's ten attempts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.options);
    EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -12);
    EXPECT_EQ(EcrReplySilent(), c.silent);
    EXPECT_EQ(EcrWriteRecord(1, 9, 1, "1;", 0), -12);
    EXPECT_EQ(EcrReplySilent(), c.silent);
    // The next call that is answered clears it.
    EXPECT_GT(EcrReadRecord(1, 9, 2, buffer, 0), 0);
    EXPECT_EQ(EcrReplySilent(), 0);
    EcrClosePort(1);
  }
}

// The bytes of count attempts that each got a complete reply, hence the acknowledgement at the end
// of each. The fill bytes that open a transaction are left to the caller, since they are sent once
// and not per attempt.
Bytes attempts(int count, const Bytes& frameBytes) {
  Bytes all;
  for (int i = 0; i < count; ++i) all = join({all, handshake("01"), acknowledge(), fill(11), frameBytes, acknowledge()});
  return all;
}

TEST_F(SimLink, TenErrorRepliesGiveMinus15) {
  // Twenty error replies are enough for both calls, ten attempts for the read and ten for the
  // write.
  start({"--error-replies", "20"});
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -15);
  EXPECT_TRUE(expectBytes(sent(), {fill(11), attempts(10, frame("R9;1;")), readRelease()}));

  sim->clearTrace();
  EXPECT_EQ(EcrWriteRecord(1, 9, 1, "2;", 0), -15);
  // A write that runs out of attempts sends two releases, where the read above sends one.
  EXPECT_TRUE(expectBytes(sent(), {fill(11), attempts(10, frame("W9;1;2;")), writeRelease(), plainRelease()}));
}

TEST_F(SimLink, ErrorReplyOnTheNinthAttemptThenSuccess) {
  // Nine errors leave just the tenth and last attempt to succeed.
  start({"--error-replies", "9"});
  EXPECT_EQ(EcrWriteRecord(1, 9, 1, "3;", 0), 11);
  EXPECT_TRUE(expectBytes(sent(), {fill(11), attempts(10, frame("W9;1;3;")), writeRelease()}));
  EXPECT_EQ(sim->storedRecords(9).at(1), "3;");

  // start() opens COM1 again, which would be refused while it is still open.
  ASSERT_EQ(EcrClosePort(1), 1);
  start({"--error-replies", "9"});
  EXPECT_GT(EcrReadRecord(1, 9, 1, buffer, 0), 0);
  EXPECT_EQ(std::string(buffer, 4), "9;1;");
  EXPECT_TRUE(expectBytes(sent(), {fill(11), attempts(10, frame("R9;1;")), readRelease()}));
}

// Register numbers run from 1 to 99, so 0 and 100 are the nearest wrong ones. A bad number gives
// -2 and a bad mode -10.
TEST_F(SimLink, RefusedArgumentsPutNothingOnTheLine) {
  start();
  EXPECT_EQ(EcrReadRecord(0, 9, 1, buffer, 0), -2);
  EXPECT_EQ(EcrReadRecord(100, 9, 1, buffer, 0), -2);
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 2), -10);
  EXPECT_EQ(EcrWriteRecord(0, 9, 1, "1;", 0), -2);
  EXPECT_EQ(EcrWriteRecord(100, 9, 1, "1;", 0), -2);
  EXPECT_EQ(EcrWriteRecord(1, 9, 1, "1;", 2), -10);
  EXPECT_EQ(EcrProbe(0), -2);
  EXPECT_EQ(EcrProbe(100), -2);
  EXPECT_EQ(sent(), Bytes{});
}

TEST_F(SimLink, FillBytesAreDroppedFromSelectionAndWriteReplies) {
  start({"--fill-in-replies"});
  // 15 is 6 bytes of "W10;4;", 5 of record and 4 around them.
  ASSERT_EQ(EcrWriteRecord(1, 10, 4, "\xCA\xE0\xF1\xE0;", 0), 15);
  // The reply buffer keeps the text and its CR, six bytes without any fill.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(linkState().replyBuffer), 6), "10;4;\r");
  ASSERT_EQ(EcrReadRecord(1, 10, 4, buffer, 0), 10);
  EXPECT_STREQ(buffer, "10;4;\xCA\xE0\xF1\xE0;");
}

// One kind of line fault, as simulator options. The name becomes part of the test's name, so it
// must be unique and hold no spaces or dashes.
struct NoiseCase {
  const char* name;
  std::vector<std::string> options;
  friend void PrintTo(const NoiseCase& c, std::ostream* out) { *out << c.name; }
};

class SimLineNoise : public SimLink, public testing::WithParamInterface<NoiseCase> {};

TEST_P(SimLineNoise, IsOutlivedByTheCallersRetries) {
  // What is left of a broken exchange is dropped before the next selection,
  // so the retries of the transfers get the link back in step and the read
  // returns this record, never an older reply.
  start(GetParam().options);
  int32_t written = -1;
  // A single call may fail while the faults last, so the write is repeated just as
  // readWithRetries() repeats the read.
  for (int attempt = 0; attempt < 10 && written < 0; ++attempt) written = EcrWriteRecord(1, 10, 5, "5;", 0);
  // 12 is the frame of "W10;5;5;", 8 bytes and 4 around them. The 7 below is the text "10;5;5;"
  // alone.
  ASSERT_EQ(written, 12);
  ASSERT_EQ(readWithRetries(10, 5), 7);
  EXPECT_STREQ(buffer, "10;5;5;");
  EXPECT_EQ(sim->storedRecords(10).at(5), "5;");
}

// The last two cases put CR and LF where the check bytes belong. The link must take the two bytes
// after the text's CR as they come, not as the end or start of another line.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimLineNoise,
    testing::Values(NoiseCase{"GarbageForSelectionReplies", {"--garbage", "3"}},
                    NoiseCase{"SelectionRepliesWithoutLf", {"--no-lf", "3"}},
                    NoiseCase{"ReplyCutBeforeItsCr", {"--cut-reply", "2"}},
                    NoiseCase{"ReadReplyLongerThan99Bytes", {"--long-replies", "1"}},
                    NoiseCase{"CheckBytesCrLf", {"--check-bytes", "0d0a"}},
                    NoiseCase{"CheckBytesLfCr", {"--check-bytes", "0a0d"}}),
    [](const testing::TestParamInfo<NoiseCase>& info) { return info.param.name; });

TEST_F(SimLink, ReadReplyThatCanNeverFitIsNeverCut) {
  start({"--extra-fields", "60"});
  // A marker in the caller's buffer: the failed read must leave it alone, not deliver the part
  // that would fit.
  std::strcpy(buffer, "unchanged");
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -12);
  EXPECT_STREQ(buffer, "unchanged");
}

TEST_F(SimLink, StopReleasesAndWaitsOverASecond) {
  start();
  const auto begin = Clock::now();
  EXPECT_EQ(EcrStop(), 1);
  // Only a lower limit is checked, so a slow machine cannot fail the test.
  EXPECT_GT(millisecondsSince(begin), 1000);
  EXPECT_EQ(sent(), plainRelease());
}

// A probe releases the line first, polls after 5 fill bytes, and releases again after
// acknowledging the answer. Register 3 answers with its own number, "03;".
TEST_F(SimLink, ProbeOfAnAnsweringRegister) {
  start({"--ecr", "3"});
  EXPECT_EQ(EcrProbe(3), 1);
  EXPECT_EQ(trace(), LineTrace(TraceBuilder()
                                   .sent({plainRelease(), fill(5), poll("03")})
                                   .received({simSelection("03;")})
                                   .sent({acknowledge(), plainRelease()})));
}

TEST_F(SimLink, SilentRegisterForTheHandshakeAndTheProbe) {
  start({"--silent"});
  // Five unanswered handshakes end the transaction with -1, and the line is still released.
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -1);
  EXPECT_TRUE(expectBytes(sent(), {fill(11), handshake("01"), handshake("01"), handshake("01"), handshake("01"),
                          handshake("01"), plainRelease()}));

  sim->clearTrace();
  EXPECT_EQ(EcrProbe(3), -3);
  Bytes polls;
  // A probe is more patient than a handshake: sixteen polls before it gives -3.
  for (int i = 0; i < 16; ++i) polls = join({polls, poll("03")});
  EXPECT_TRUE(expectBytes(sent(), {plainRelease(), fill(5), polls, plainRelease()}));
}

TEST_F(SimLink, OpenAndCloseRules) {
  start();
  // The open port belongs to this process alone.
  EXPECT_EQ(EcrOpenPort(1, 19200), -3);
  EXPECT_NE(EcrLastErrorText().find(sim->linkPath()), std::string::npos) << EcrLastErrorText();
  // Closing another number touches nothing; the port still works.
  EXPECT_EQ(EcrClosePort(2), -1);
  EXPECT_EQ(sent(), Bytes{});
  EXPECT_GT(EcrReadRecord(1, 9, 1, buffer, 0), 0);

  // The first close releases the register. The second finds no open port and gives -1, after which
  // the port can be opened again.
  sim->clearTrace();
  EXPECT_EQ(EcrClosePort(1), 1);
  EXPECT_EQ(sent(), plainRelease());
  EXPECT_EQ(EcrClosePort(1), -1);
  EXPECT_EQ(EcrOpenPort(1, 19200), 1);
}

TEST_F(SimLink, EverySpeedOfTheTableIsSetOnTheLine) {
  // The simulator answers only at the speed it is told, with N,8,2 and no
  // flow control.
  for (int32_t baud : kSpeedTable) {
    // Each speed gets a new simulator, so the port must be closed at the end of every round for
    // the next start() to open it.
    start({"--baud", std::to_string(baud)}, baud);
    EXPECT_GT(EcrReadRecord(1, 9, 1, buffer, 0), 0) << baud;
    EXPECT_EQ(EcrClosePort(1), 1);
  }
  // The port is closed by now, so the -2 is about the speed; a port in use would give -3.
  EXPECT_EQ(EcrOpenPort(1, 2400), -2);
}

TEST_F(SimLink, LineThatGoesDeadIsSilenceNotAHang) {
  start({"--hangup-after", "1"});
  ASSERT_GT(EcrReadRecord(1, 9, 1, buffer, 0), 0);
  // A dead line gives the same -1 as a register that stays silent.
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -1);
  const int32_t closed = EcrClosePort(1);  // returns, whatever the system says
  EXPECT_TRUE(closed == 1 || closed == -1);
  // Whichever result the close gave, no port is open afterwards, so there is nothing to stop.
  EXPECT_EQ(EcrStop(), -1);
}

}  // namespace
}  // namespace ks::test
