// Record reads against a scripted register: the whole exchange byte for
// byte, each way a reply can go wrong, error replies and arguments.

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

#include "link/Ecr.h"
#include "tests/link/ScriptedLinkTest.h"

namespace ks::test {
namespace {

// 0A 'R2;1;' 0D 98 78: the read request for record 1 of table 2.
const Bytes kReadFrame = {0x0A, 'R', '2', ';', '1', ';', 0x0D, 0x98, 0x78};

class ReadRecord : public ScriptedLinkTest {
 protected:
  char buffer[250];
  void SetUp() override {
    ScriptedLinkTest::SetUp();
    std::memset(buffer, '#', sizeof buffer);
    buffer[249] = '\0';
  }
  int32_t read() { return EcrReadRecord(1, 2, 1, buffer, 0); }
  bool bufferUntouched() const { return buffer[0] == '#' && buffer[100] == '#'; }
};

TEST_F(ReadRecord, WholeExchangeOfAGoodRead) {
  openPort();
  peer->queue({selectionReply({'K', 0xFF, 'S'}), requestReply(text("2;1;abc;"))});

  EXPECT_EQ(read(), 8);
  EXPECT_STREQ(buffer, "2;1;abc;");
  const LineTrace expected = TraceBuilder()
                                 .sent({fill(11), handshake("01")})
                                 .received({selectionReply({'K', 0xFF, 'S'})})
                                 .sent({acknowledge(), fill(11), kReadFrame})
                                 .received({requestReply(text("2;1;abc;"))})
                                 .sent({acknowledge(), readRelease()});
  EXPECT_EQ(trace(), expected);
}

struct ReplyCase {
  const char* name;
  Bytes reply;     // what follows the frame
  int32_t result;  // and, on success, the text left in the buffer:
  Bytes text;
  friend void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }
};

class ReadReply : public ReadRecord, public testing::WithParamInterface<ReplyCase> {};

TEST_P(ReadReply, EndsAsTheReplyDeserves) {
  const ReplyCase& c = GetParam();
  openPort();
  peer->queue({selectionReply(text("OK")), c.reply});

  EXPECT_EQ(read(), c.result);
  const Bytes sent = peer->sentBytes();
  if (c.result >= 0) {
    EXPECT_EQ(Bytes(buffer, buffer + c.text.size() + 1), join({c.text, {0x00}}));
    EXPECT_EQ(Bytes(sent.end() - 19, sent.end()), join({acknowledge(), readRelease()}));
  } else {
    EXPECT_TRUE(bufferUntouched());
    // A read that fails after its frame sends nothing more.
    EXPECT_EQ(Bytes(sent.end() - long(kReadFrame.size()), sent.end()), kReadFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReadReply,
    testing::Values(
        ReplyCase{"EmptyText", requestReply({}), 0, {}},
        // 0xFF is the letter я in a record, never dropped from a read.
        ReplyCase{"FillBytesKept", requestReply({'1', ';', 0xFF, ';'}), 4, {'1', ';', 0xFF, ';'}},
        ReplyCase{"CheckBytesLookLikeCrLf", requestReply(text("3;1;"), {0x0D, 0x0A}), 4, text("3;1;")},
        ReplyCase{"SecondByteNotLf", {0x06, 'x', '1', ';', 0x0D, 0x00, 0x00}, 2, text("1;")},
        ReplyCase{"LongestText", requestReply(repeat('7', 99)), 99, repeat('7', 99)},
        ReplyCase{"TextTooLong", requestReply(repeat('7', 100)), -12, {}},
        ReplyCase{"NotAck", {0x15, 0x0A, 'E', 0x0D, 0x00, 0x00}, -12, {}},
        ReplyCase{"Silent", {}, -12, {}},
        ReplyCase{"SilentAfterAck", {0x06}, -12, {}},
        ReplyCase{"SilentInText", {0x06, 0x0A, '2', ';'}, -12, {}},
        ReplyCase{"OneCheckByteMissing", {0x06, 0x0A, '2', ';', 0x0D, 0x12}, -12, {}}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(ReadRecord, TenErrorRepliesGiveMinus15) {
  openPort();
  TraceBuilder expected;
  expected.sent({fill(11)});
  for (int i = 0; i < 10; ++i) {
    peer->queue({selectionReply(text("OK")), requestReply(text("E7"))});
    expected.sent({handshake("01")})
        .received({selectionReply(text("OK"))})
        .sent({acknowledge(), fill(11), kReadFrame})
        .received({requestReply(text("E7"))})
        .sent({acknowledge()});
  }
  expected.sent({readRelease()});

  EXPECT_EQ(read(), -15);
  EXPECT_EQ(trace(), LineTrace(expected));
  EXPECT_TRUE(bufferUntouched());
}

TEST_F(ReadRecord, ErrorReplyOnTheNinthAttemptThenSuccess) {
  openPort();
  for (int i = 0; i < 9; ++i) peer->queue({selectionReply(text("OK")), requestReply(text("E"))});
  peer->queue({selectionReply(text("OK")), requestReply(text("2;1;x;"))});
  EXPECT_EQ(read(), 6);
  EXPECT_STREQ(buffer, "2;1;x;");
  EXPECT_TRUE(peer->input.empty());
}

TEST_F(ReadRecord, LeftOversOfABrokenReplyAreDroppedBeforeTheNextSelection) {
  // The rest of an over-long reply arrives after the read gave up. Were it
  // read as an answer, each byte would spoil a handshake try while every new
  // selection adds a reply line behind it: the link would never get back in
  // step, and an old reply could pass for the answer to a new request.
  openPort();
  peer->queue({selectionReply(text("OK")), requestReply(repeat('7', 120))});
  ASSERT_EQ(read(), -12);
  peer->settle();
  const Bytes leftOver = join({repeat('7', 20), {0x0D, 0x12, 0x34}});
  EXPECT_EQ(Bytes(peer->waiting.begin(), peer->waiting.end()), leftOver);

  peer->trace.clear();
  peer->queue({selectionReply(text("OK")), requestReply(text("2;1;x;"))});
  EXPECT_EQ(read(), 6);
  EXPECT_STREQ(buffer, "2;1;x;");
  const LineTrace expected = TraceBuilder()
                                 .sent({fill(11)})
                                 .discarded(leftOver)
                                 .sent({handshake("01")})
                                 .received({selectionReply(text("OK"))})
                                 .sent({acknowledge(), fill(11), kReadFrame})
                                 .received({requestReply(text("2;1;x;"))})
                                 .sent({acknowledge(), readRelease()});
  EXPECT_EQ(trace(), expected);
}

TEST_F(ReadRecord, ModeOneReadsLikeModeZero) {
  openPort();
  peer->queue({selectionReply(text("OK")), requestReply(text("1;"))});
  EXPECT_EQ(EcrReadRecord(1, 2, 1, buffer, 1), 2);
  EXPECT_STREQ(buffer, "1;");
}

}  // namespace
}  // namespace ks::test
