// The selection handshake against a scripted register: what ends a try, how
// many tries run, and what the reply buffer keeps.

#include <gtest/gtest.h>

#include <ostream>

#include <array>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "tests/link/ScriptedLinkTest.h"

namespace ks::test {
namespace {

struct SelectionCase {
  const char* name;
  Bytes register_;  // everything the register sends
  int32_t result;
  int tries;         // selections sent
  std::string kept;  // reply buffer afterwards (text and CR) on success
  friend void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }
};

class Selection : public ScriptedLinkTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, TriesUntilACompleteReplyLine) {
  const SelectionCase& c = GetParam();
  openPort();
  peer->queue(c.register_);

  EXPECT_EQ(EcrSync(), c.result);

  Bytes expected;
  for (int i = 0; i < c.tries; ++i) expected = join({expected, handshake("01")});
  expected = join({expected, c.result == 0 ? acknowledge() : plainRelease()});
  EXPECT_EQ(peer->sentBytes(), expected);
  if (c.result == 0) {
    const auto* kept = reinterpret_cast<const char*>(linkState().replyBuffer);
    EXPECT_EQ(std::string(kept, c.kept.size()), c.kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Selection,
    testing::Values(
        SelectionCase{"Answered", selectionReply(text("OK")), 0, 1, "OK\r"},
        SelectionCase{"FillDroppedFromText", selectionReply({0xFF, 'O', 0xFF, 0xFF, 'K', 0xFF}), 0, 1, "OK\r"},
        SelectionCase{"EmptyText", selectionReply({}), 0, 1, "\r"},
        SelectionCase{"CheckBytesLookLikeLfCr", selectionReply(text("OK"), {0x0A, 0x0D}), 0, 1, "OK\r"},
        SelectionCase{"Silent", {}, -1, 5, ""},
        // Each byte that is not LF ends one try.
        SelectionCase{"GarbageThenAnswer", join({{0x00, 0x55, 0xFE}, selectionReply(text("OK"))}), 0, 4, "OK\r"},
        SelectionCase{"NoLf", {'O', 'K', 0x0D, 0x12, 0x34}, -1, 5, ""},
        SelectionCase{"SilentInText", {0x0A, 'O', 'K'}, -1, 5, ""},
        SelectionCase{"OneCheckByteMissing", {0x0A, 'O', 'K', 0x0D, 0x12}, -1, 5, ""},
        SelectionCase{"LongestText", selectionReply(repeat('A', 243)), 0, 1, std::string(243, 'A') + "\r"},
        // 244 text bytes do not fit beside the CR; the rest (CR, check bytes)
        // then spoils three more tries.
        SelectionCase{"TextTooLong", selectionReply(repeat('A', 244)), -1, 5, ""}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST_F(ScriptedLinkTest, EndlessFillInASelectionReplyEndsTheTry) {
  openPort();
  peer->queue(join({{0x0A}, fill(20000)}));
  EXPECT_EQ(EcrSync(), -1);
  EXPECT_FALSE(peer->input.empty()) << "the link read the whole stream of fill bytes";
}

TEST_F(ScriptedLinkTest, SelectionAddressesTheRegisterOfTheTransaction) {
  openPort();
  for (const auto& [ecr, address] : {std::pair{5, "05"}, {12, "12"}, {99, "99"}}) {
    peer->trace.clear();
    EXPECT_EQ(EcrReadRecord(ecr, 2, 1, std::array<char, 250>{}.data(), 0), -1);
    EXPECT_EQ(peer->sentBytes(), join({fill(11), handshake(address), handshake(address), handshake(address),
                                       handshake(address), handshake(address), plainRelease()}));
  }
}

TEST_F(ScriptedLinkTest, WithoutAnOpenPortNothingIsSent) {
  EXPECT_EQ(EcrSync(), -1);
  char buffer[250] = "unchanged";
  EXPECT_EQ(EcrReadRecord(1, 2, 1, buffer, 0), -1);
  EXPECT_EQ(EcrWriteRecord(1, 2, 1, "1;", 0), -1);
  EXPECT_TRUE(peer->trace.empty());
  EXPECT_STREQ(buffer, "unchanged");
}

}  // namespace
}  // namespace ks::test
