// Request frames and their CRC against worked examples and an independent
// (direct, bit-by-bit) form of the CRC.

#include <gtest/gtest.h>

#include <ostream>

#include <random>
#include <string>

#include "link/Ecr.h"
#include "tests/link/LinkBytes.h"

namespace ks::test {
namespace {

// The textbook MSB-first CRC with polynomial 0x8001, initial 0, no final XOR.
uint16_t directCrc(const Bytes& data) {
  uint16_t r = 0;
  for (uint8_t c : data) {
    r ^= uint16_t(c << 8);
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x8000) ? uint16_t((r << 1) ^ 0x8001) : uint16_t(r << 1);
  }
  return r;
}

TEST(FrameCrc, DirectFormGivesTheKnownCheckValue) {
  EXPECT_EQ(directCrc(text("123456789")), 0xA829);
}

struct FrameCase {
  const char* name;
  std::string request;
  Bytes frame;
  friend void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }
};

class RequestFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(RequestFrame, IsLfTextCrAndCrcHighByteFirst) {
  const FrameCase& c = GetParam();
  Bytes out(c.request.size() + 4, 0xEE);
  EXPECT_EQ(EcrFrame(c.request.c_str(), out.data()), out.data());
  EXPECT_EQ(out, c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RequestFrame,
    testing::Values(
        FrameCase{"ReadTable2Record1", "R2;1;", {0x0A, 'R', '2', ';', '1', ';', 0x0D, 0x98, 0x78}},
        FrameCase{"EmptyText", "", {0x0A, 0x0D, 0x80, 0x09}},
        // A CRC high byte of 0x00: the frame is still 11 bytes.
        FrameCase{"CrcHighByteZero", "R3;161;", {0x0A, 'R', '3', ';', '1', '6', '1', ';', 0x0D, 0x00, 0x0E}},
        FrameCase{"WriteTable2Record1", "W2;1;", {0x0A, 'W', '2', ';', '1', ';', 0x0D, 0x1F, 0x87}},
        // Cyrillic bytes enter the CRC unsigned ("Каса" in Windows-1251).
        FrameCase{"CyrillicText", "W5;1;\xCA\xE0\xF1\xE0",
                  {0x0A, 'W', '5', ';', '1', ';', 0xCA, 0xE0, 0xF1, 0xE0, 0x0D, 0x48, 0x8B}},
        // CRC bytes that look like CR or LF are sent as they are.
        FrameCase{"CrcHighByteCr", "R0;72;", {0x0A, 'R', '0', ';', '7', '2', ';', 0x0D, 0x0D, 0x74}},
        FrameCase{"CrcLowByteLf", "R0;117;", {0x0A, 'R', '0', ';', '1', '1', '7', ';', 0x0D, 0xAC, 0x0A}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST(FrameCrc, ByteFormEqualsDirectFormOnRandomInputs) {
  std::mt19937 random(740);
  std::uniform_int_distribution<int> length(0, 260), byte(0, 255);
  for (int i = 0; i < 5000; ++i) {
    Bytes data(size_t(length(random)));
    for (uint8_t& b : data) b = uint8_t(byte(random));
    ASSERT_EQ(EcrCrc(data.data(), data.size()), directCrc(data)) << "input of " << data.size() << " bytes";
  }
}

}  // namespace
}  // namespace ks::test
