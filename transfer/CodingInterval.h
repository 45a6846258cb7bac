#pragma once
// The range of a grid transfer: the grid rows it covers and the device record
// that receives the first of them. A whole table maps row r to record r; the
// articles page's coding interval ("Интервал кодирования") maps rows
// Edit2..Edit3 onto records Edit4 onward.

#include <optional>
#include <string>
#include <variant>

#include "transfer/TransferFrontEnd.h"

namespace ks {

struct TransferRange {
  int firstRow = 1;
  int lastRow = 0;
  int firstDeviceRecord = 1;

  int deviceRecordOf(int row) const { return firstDeviceRecord + (row - firstRow); }
  bool operator==(const TransferRange&) const = default;
};

// Rows 1 to the table's record count of grid page `page` (0 to 4).
TransferRange wholeTableRange(int page);

// Why an interval was refused.
struct CodingIntervalError {
  enum class Kind {
    NotWholeNumber,  // a box does not hold a whole number (field, text say which)
    BadBounds,       // one of the five bound checks failed: "Ошибка! Неверные границы данных!"
  };
  Kind kind = Kind::BadBounds;
  std::string field;  // NotWholeNumber: the box's label, "Начало", "Конец" or "Номер первой записи в ЭККА:"
  std::string text;   // NotWholeNumber: the box's text as it stands
  bool operator==(const CodingIntervalError&) const = default;
};

// Checks the interval's five bounds in order: Edit2, Edit3, Edit4 each from 1
// to 10000; Edit3 - Edit2 not above 10000 - Edit4; Edit3 - Edit2 not
// negative. Each box is read as a whole number when its check comes up, so
// the first failure in that order is the one reported. `use` is not looked at.
std::variant<TransferRange, CodingIntervalError> checkCodingInterval(const CodingIntervalInput& input);

// Reads a box of the interval as a whole number: an optional sign and decimal
// digits, blanks allowed around them, within the 32-bit range. nullopt if not.
std::optional<int> parseWholeNumber(const std::string& text);

}  // namespace ks
