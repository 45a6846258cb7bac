#pragma once
// What the encoding of a field loses on its way to the register. The record
// text a cell becomes is not always the cell: a text longer than its field is
// cut, a price or quantity with more decimals is rounded, an empty entry is
// sent as its default text. Whoever compares a table file with the register
// (a file says what the register holds, but not in the register's bytes), or
// warns before a text is cut, asks here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/FieldRule.h"

namespace ks {

enum class FieldLoss {
  None,       // the field sent stands for exactly the cell ("12.5" sent as "12.50" included)
  Cut,        // the cell is longer than the field's width
  Rounded,    // a number with significant decimals beyond the field's (12.555 as a price)
  Defaulted,  // an empty cell sent as the rule's default text ("0", "0.00", "0.000")
  NotANumber, // a price or quantity cell that is not a number: nothing can be sent
};

// What `rule` loses of `cell`.
FieldLoss fieldLoss(const FieldRule& rule, std::string_view cell);

// The record text of a grid row of page `page` (0 to 4) when the encoding
// loses nothing in any field and the row can be sent; nullopt otherwise.
std::optional<std::string> losslessGridRecordText(int page, const std::vector<std::string>& cells);

}  // namespace ks
