#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codec/DecimalFormat.h"

namespace ks {
namespace {

struct Case {
  const char* text;
  int decimals;
  std::optional<std::string> expected;
};

TEST(DecimalFormat, WritesTheRoundedValueOnItsDecimalDigits) {
  const Case cases[] = {
      {"12.5", 2, "12.50"},
      {"2", 3, "2.000"},
      // Halves go away from zero on the digits as written: a binary double
      // holds 2.675 and 1.005 a little below the half and would round down.
      {"0.125", 2, "0.13"},
      {"2.675", 2, "2.68"},
      {"1.005", 2, "1.01"},
      {"0.0005", 3, "0.001"},
      {"0.0004999", 3, "0.000"},
      {"-0.125", 2, "-0.13"},
      {"-2.675", 2, "-2.68"},
      {"9.995", 2, "10.00"},
      {"999.9995", 3, "1000.000"},
      {"0.9999", 3, "1.000"},
      // All integer digits are written, more than a double holds exactly.
      {"12345678901234567890.125", 2, "12345678901234567890.13"},
      {"1234567.891", 3, "1234567.891"},
      // Forms of the same number.
      {"12,5", 2, "12.50"},
      {".5", 2, "0.50"},
      {",5", 3, "0.500"},
      {"5.", 2, "5.00"},
      {"007.10", 2, "7.10"},
      {"+3", 2, "3.00"},
      {"  4.5 ", 2, "4.50"},
      {"000", 3, "0.000"},
      // Zero has no sign, however it was written or rounded.
      {"-0", 2, "0.00"},
      {"-0.001", 2, "0.00"},
      {"-0.004", 2, "0.00"},
      {"-0.005", 2, "-0.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatDecimalText(c.text, c.decimals), c.expected);
  }
}

TEST(DecimalFormat, RefusesWhatIsNotADecimalNumber) {
  const char* const texts[] = {"", " ", "-", "+", ".", ",", "abc", "12.5x", "1.2.3", "1,2.3", "1 000",
                               "1e3", "--1", "+-1", "0x10", "\t5", "5 .0", "Цена"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(formatDecimalText(text, 2), std::nullopt);
  }
}

TEST(DecimalFormat, ParseKeepsTheDigitsAsWritten) {
  const auto number = parseDecimal("-0012,3400");
  ASSERT_TRUE(number);
  EXPECT_TRUE(number->negative);
  EXPECT_EQ(number->integerDigits, "0012");
  EXPECT_EQ(number->fractionDigits, "3400");
  EXPECT_EQ(formatFixed(*number, 0), "-12");
}

}  // namespace
}  // namespace ks
