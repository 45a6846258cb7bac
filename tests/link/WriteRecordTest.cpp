// Record writes against a scripted register, and the arguments both
// transactions refuse before anything is sent.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <string>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "tests/link/ScriptedLinkTest.h"

namespace ks::test {
namespace {

// W2;1;5 is a 6-byte request text: a 10-byte frame.
const Bytes kWriteFrame = frame("W2;1;5");

// Shares one short write among the tests: "5" into record 1 of table 2 of register 01, which puts
// kWriteFrame on the line. A good write therefore returns 10, the length of that frame.
class WriteRecord : public ScriptedLinkTest {
 protected:
  static int32_t write() { return EcrWriteRecord(1, 2, 1, "5", 0); }
  // Copies exactly size bytes and looks for no terminator, so the caller must count the CR as
  // well.
  static std::string replyBuffer(size_t size) {
    return std::string(reinterpret_cast<const char*>(linkState().replyBuffer), size);
  }
};

TEST_F(WriteRecord, WholeExchangeOfAGoodWrite) {
  openPort();
  peer->queue({selectionReply(text("OK")), requestReply({'O', 0xFF, 'K'})});

  EXPECT_EQ(write(), 10);
  // Fill bytes are dropped from a write's reply, which lands in the reply buffer.
  EXPECT_EQ(replyBuffer(3), "OK\r");
  // The 11 fill bytes go out twice, before the handshake and before the frame. The reply is
  // acknowledged before the register is released.
  const LineTrace expected = TraceBuilder()
                                 .sent({fill(11), handshake("01")})
                                 .received({selectionReply(text("OK"))})
                                 .sent({acknowledge(), fill(11), kWriteFrame})
                                 .received({requestReply({'O', 0xFF, 'K'})})
                                 .sent({acknowledge(), writeRelease()});
  EXPECT_EQ(trace(), expected);
}

// A reply to the frame and the result it must lead to. The selection before it succeeds in every
// case, so a failure comes from the reply itself.
struct ReplyCase {
  const char* name;
  Bytes reply;  // what follows the frame
  int32_t result;
  friend void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }
};

class WriteReply : public WriteRecord, public testing::WithParamInterface<ReplyCase> {};

TEST_P(WriteReply, EndsAsTheReplyDeserves) {
  const ReplyCase& c = GetParam();
  openPort();
  peer->queue({selectionReply(text("OK")), c.reply});

  EXPECT_EQ(write(), c.result);
  // Only the end of what was sent is compared. After a broken reply the plain release follows the
  // frame directly, with no acknowledgement between them.
  const Bytes sent = peer->sentBytes();
  // A write that fails inside the reply still releases the register.
  const Bytes tail = c.result >= 0 ? join({acknowledge(), writeRelease()}) : join({kWriteFrame, plainRelease()});
  // Guards the subtraction below, which would otherwise step back past the start of sent.
  ASSERT_GE(sent.size(), tail.size());
  EXPECT_EQ(Bytes(sent.end() - long(tail.size()), sent.end()), tail);
}

// The limit lies between 243 and 244 text bytes. With 30 fill bytes the longest text takes 273
// bytes on the line, but only 243 and the CR are kept. The 10 is the length of the frame sent,
// whatever the length of the reply.
INSTANTIATE_TEST_SUITE_P(
    Replies, WriteReply,
    testing::Values(ReplyCase{"EmptyText", requestReply({}), 10},
                    ReplyCase{"CheckBytesLookLikeLfCr", requestReply(text("OK"), {0x0A, 0x0D}), 10},
                    ReplyCase{"LongestText", requestReply(repeat('k', 243)), 10},
                    // Fill bytes do not count against the reply buffer.
                    ReplyCase{"LongestTextWithFill", requestReply(join({repeat('k', 243), fill(30)})), 10},
                    ReplyCase{"TextTooLong", requestReply(repeat('k', 244)), -12},
                    ReplyCase{"Silent", {}, -12},
                    ReplyCase{"SilentAfterAck", {0x06}, -12},
                    ReplyCase{"SilentInText", {0x06, 0x0A, 'O'}, -12},
                    ReplyCase{"OneCheckByteMissing", {0x06, 0x0A, 'O', 'K', 0x0D, 0x12}, -12}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(WriteRecord, FirstByteNotAckStartsANewAttempt) {
  openPort();
  // 0x15 stands where the ACK (0x06) should be. It is neither acknowledged nor followed by a
  // release; the link goes straight back to the handshake, without the opening fill bytes.
  peer->queue({selectionReply(text("OK")), {0x15}, selectionReply(text("OK")), requestReply(text("OK"))});

  EXPECT_EQ(write(), 10);
  const LineTrace expected = TraceBuilder()
                                 .sent({fill(11), handshake("01")})
                                 .received({selectionReply(text("OK"))})
                                 .sent({acknowledge(), fill(11), kWriteFrame})
                                 .received({{0x15}})
                                 .sent({handshake("01")})
                                 .received({selectionReply(text("OK"))})
                                 .sent({acknowledge(), fill(11), kWriteFrame})
                                 .received({requestReply(text("OK"))})
                                 .sent({acknowledge(), writeRelease()});
  EXPECT_EQ(trace(), expected);
}

TEST_F(WriteRecord, TenAttemptsWithoutAckFail) {
  // The reply buffer then still holds a handshake reply ("OK"), which must
  // not pass for the register's acceptance of the record.
  openPort();
  // Each attempt takes one selection reply and one refusal, so the script lasts for exactly ten.
  for (int i = 0; i < 10; ++i) peer->queue({selectionReply(text("OK")), {0x15}});
  EXPECT_EQ(write(), -12);
  const Bytes sent = peer->sentBytes();
  // 27 is the length of the write release. It follows the last frame directly, because a refusal
  // is not acknowledged.
  EXPECT_EQ(Bytes(sent.end() - long(kWriteFrame.size() + 27), sent.end()), join({kWriteFrame, writeRelease()}));
}

TEST_F(WriteRecord, TenErrorRepliesGiveMinus15AfterTwoReleases) {
  openPort();
  TraceBuilder expected;
  // Sent once for the whole transaction, so it stays outside the loop.
  expected.sent({fill(11)});
  for (int i = 0; i < 10; ++i) {
    // The script and the expected trace grow together, one attempt per round. The reply is
    // complete and gets its acknowledgement, but the text "E3" reports an error and leads to
    // another attempt.
    peer->queue({selectionReply(text("OK")), requestReply(text("E3"))});
    expected.sent({handshake("01")})
        .received({selectionReply(text("OK"))})
        .sent({acknowledge(), fill(11), kWriteFrame})
        .received({requestReply(text("E3"))})
        .sent({acknowledge()});
  }
  expected.sent({writeRelease(), plainRelease()});

  EXPECT_EQ(write(), -15);
  EXPECT_EQ(trace(), LineTrace(expected));
}

TEST_F(WriteRecord, ErrorReplyOnTheNinthAttemptThenSuccess) {
  openPort();
  // The letter E alone, without a number, stands for an error reply here.
  for (int i = 0; i < 9; ++i) peer->queue({selectionReply(text("OK")), requestReply(text("E"))});
  peer->queue({selectionReply(text("OK")), requestReply(text("OK"))});
  // 10 is the frame length, not the number of attempts.
  EXPECT_EQ(write(), 10);
  const Bytes sent = peer->sentBytes();
  // 34 bytes are 7 of acknowledgement and 27 of write release.
  EXPECT_EQ(Bytes(sent.end() - 34, sent.end()), join({acknowledge(), writeRelease()}));
}

TEST_F(WriteRecord, CyrillicRecordTextTravelsUnchanged) {
  openPort();
  peer->queue({selectionReply(text("OK")), requestReply(text("OK"))});
  // 13 is 5 bytes of "W5;1;", 4 of text and 4 around them.
  EXPECT_EQ(EcrWriteRecord(1, 5, 1, "\xCA\xE0\xF1\xE0", 0), 13);
  const Bytes expectedFrame = {0x0A, 'W', '5', ';', '1', ';', 0xCA, 0xE0, 0xF1, 0xE0, 0x0D, 0x48, 0x8B};
  const Bytes sent = peer->sentBytes();
  // The frame is searched for because fill bytes and the handshake come before it. Its check bytes
  // 48 8B are written out, so the test does not rest on frame().
  EXPECT_NE(std::search(sent.begin(), sent.end(), expectedFrame.begin(), expectedFrame.end()), sent.end());
}

// Arguments both transactions refuse before raising priority or sending.
struct ArgumentCase {
  const char* name;
  // Holds the call itself and not its result, so that it runs inside the test, after the port has
  // been opened.
  std::function<int32_t()> call;
  int32_t result;
  friend void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }
};

class RecordArguments : public ScriptedLinkTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(RecordArguments, AreRefusedWithNothingSent) {
  // Without an open port the calls would give -1, and the test could not tell a refused argument
  // from a closed port.
  openPort();
  EXPECT_EQ(GetParam().call(), GetParam().result);
  EXPECT_TRUE(trace().empty());
}

// At file scope, so that the lambdas below can use it without a capture.
char gBuffer[250];

// ReadModeCheckedFirst has two wrong arguments, and its -10 shows that the mode is looked at
// before the register number. The long read request, "R2000000000;2000000000;", has 23 bytes
// against the 19 allowed.
INSTANTIATE_TEST_SUITE_P(
    Refused, RecordArguments,
    testing::Values(
        ArgumentCase{"ReadRegister0", [] { return EcrReadRecord(0, 2, 1, gBuffer, 0); }, -2},
        ArgumentCase{"ReadRegister100", [] { return EcrReadRecord(100, 2, 1, gBuffer, 0); }, -2},
        ArgumentCase{"ReadMode2", [] { return EcrReadRecord(1, 2, 1, gBuffer, 2); }, -10},
        ArgumentCase{"ReadModeCheckedFirst", [] { return EcrReadRecord(0, 2, 1, gBuffer, -1); }, -10},
        ArgumentCase{"ReadNegativeRecord", [] { return EcrReadRecord(1, 2, -1, gBuffer, 0); }, -2},
        ArgumentCase{"ReadRequestOver19Bytes", [] { return EcrReadRecord(1, 2000000000, 2000000000, gBuffer, 0); }, -2},
        ArgumentCase{"ReadNoBuffer", [] { return EcrReadRecord(1, 2, 1, nullptr, 0); }, -2},
        ArgumentCase{"WriteRegister0", [] { return EcrWriteRecord(0, 2, 1, "1;", 0); }, -2},
        ArgumentCase{"WriteRegister100", [] { return EcrWriteRecord(100, 2, 1, "1;", 0); }, -2},
        ArgumentCase{"WriteMode2", [] { return EcrWriteRecord(1, 2, 1, "1;", 2); }, -10},
        ArgumentCase{"WriteNegativeTable", [] { return EcrWriteRecord(1, -2, 1, "1;", 0); }, -2},
        // "W2;10;" and 191 bytes: 197, one more than a frame holds.
        ArgumentCase{"WriteRequestOver196Bytes",
                     [] { return EcrWriteRecord(1, 2, 10, std::string(191, 'x').c_str(), 0); }, -2},
        ArgumentCase{"WriteNoText", [] { return EcrWriteRecord(1, 2, 1, nullptr, 0); }, -2}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST_F(WriteRecord, LongestRequestIsSentWhole) {
  openPort();
  peer->queue({selectionReply(text("OK")), requestReply(text("OK"))});
  // "W2;10;" and 190 bytes: 196, a full frame of 200 bytes.
  EXPECT_EQ(EcrWriteRecord(1, 2, 10, std::string(190, 'x').c_str(), 0), 200);
  const Bytes sent = peer->sentBytes();
  // 196 bytes of request, LF, CR and two check bytes make the 200 that the write returned. One
  // more byte of text is refused, as WriteRequestOver196Bytes shows.
  const Bytes expectedFrame = frame("W2;10;" + std::string(190, 'x'));
  EXPECT_NE(std::search(sent.begin(), sent.end(), expectedFrame.begin(), expectedFrame.end()), sent.end());
}

}  // namespace
}  // namespace ks::test
