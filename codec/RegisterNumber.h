#pragma once
// The number the register makes of a price or quantity cell. It takes "."
// and "," alike as the decimal mark and knows no thousands separator, so
// "1,250" is the price 1.25 and the quantity 1.250, whatever a spreadsheet
// meant by it.

#include <optional>
#include <string>
#include <string_view>

#include "codec/FieldRule.h"

namespace ks {

// The field the register gets from `cell` in a column of kind `kind`: the
// number with its decimals ("1,250" gives "1.25" as a price, "1.250" as a
// quantity; an empty cell "0.00" or "0.000"). nullopt when the column holds
// no numbers or the cell is not a decimal number.
std::optional<std::string> registerNumber(FieldRuleKind kind, std::string_view cell);

// Whether cells `a` and `b` of column `field` (1 and up) of grid page `page`
// hold the same: equal texts, or prices or quantities the register takes as
// the same number ("1,250" and "1.25").
bool sameGridCell(int page, int field, std::string_view a, std::string_view b);

}  // namespace ks
