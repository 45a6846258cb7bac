/*
 * Runs checkCodingInterval over a table of box texts, each paired with the range or the error it
 * must give. Both outcomes share one variant, so a single EXPECT_EQ checks which of them came back
 * and what it holds.
 */
#include <gtest/gtest.h>

#include "transfer/CodingInterval.h"

namespace ks {
namespace {

using Kind = CodingIntervalError::Kind;

struct IntervalCase {
  const char* first;
  const char* last;
  const char* device;
  std::variant<TransferRange, CodingIntervalError> expected;
};

CodingIntervalError bounds() { return {Kind::BadBounds, {}, {}}; }
// The error carries the label of the box and its text as typed, so both are part of the
// comparison.
CodingIntervalError notNumber(const char* field, const char* text) { return {Kind::NotWholeNumber, field, text}; }

TEST(CodingInterval, ChecksTheFiveBoundsInOrderAndMapsRowsToDeviceRecords) {
  // The last device record is device + last - first: 9998 + 3 - 1 = 10000 is accepted, 9999 + 3 -
  // 1 = 10001 is not. Digits too many for a 32-bit int count as not a whole number, not as bad
  // bounds.
  const IntervalCase cases[] = {
      {"5", "7", "100", TransferRange{5, 7, 100}},
      {"7", "7", "1", TransferRange{7, 7, 1}},                 // a single row
      {"1", "3", "9998", TransferRange{1, 3, 9998}},           // reaches record 10000 exactly
      {"1", "10000", "1", TransferRange{1, 10000, 1}},
      {" 12 ", "+13", "5", TransferRange{12, 13, 5}},          // blanks and a plus sign are fine
      {"1", "3", "9999", bounds()},                            // would pass record 10000
      {"0", "5", "1", bounds()},
      {"10001", "5", "1", bounds()},
      {"1", "0", "1", bounds()},
      {"1", "10001", "1", bounds()},
      {"1", "5", "0", bounds()},
      {"1", "5", "10001", bounds()},
      {"10", "5", "1", bounds()},                              // ends before it starts
      {"-3", "5", "1", bounds()},
      // Each box is read when its own check comes up.
      {"abc", "x", "", notNumber("Начало", "abc")},
      {"0", "x", "", bounds()},
      {"1", "", "1", notNumber("Конец", "")},
      {"1", "5", "", notNumber("Номер первой записи в ЭККА:", "")},
      {"1", "5", "1.5", notNumber("Номер первой записи в ЭККА:", "1.5")},
      {"1", "5", "1 0", notNumber("Номер первой записи в ЭККА:", "1 0")},
      {"99999999999", "5", "1", notNumber("Начало", "99999999999")},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " / " << c.last << " / " << c.device);
    EXPECT_EQ(checkCodingInterval({true, c.first, c.last, c.device}), c.expected);
  }
}

}  // namespace
}  // namespace ks
