#pragma once
// How each data field of a grid table becomes a field of the register's
// record text. Five rules cover every column of the five grid tables.

#include <span>

namespace ks {

enum class FieldRuleKind {
  Whole,              // the cell text unchanged; empty cell: empty field
  FirstN,             // the first `width` bytes; empty cell: empty field
  Price,              // a decimal number with 2 decimals; empty cell: "0.00"
  Quantity,           // a decimal number with 3 decimals; empty cell: "0.000"
  FirstNZeroDefault,  // the first `width` bytes; empty cell: "0"
};

struct FieldRule {
  FieldRuleKind kind;
  int width;  // FirstN and FirstNZeroDefault only
};

// The decimals the register keeps of a Price (2) or Quantity (3); 0 otherwise.
constexpr int decimalsOf(const FieldRule& rule) {
  return rule.kind == FieldRuleKind::Price ? 2 : rule.kind == FieldRuleKind::Quantity ? 3 : 0;
}

// The rules of columns 1 to n of grid page `page` (0 to 4), in field order.
// Throws std::out_of_range for any other page.
std::span<const FieldRule> gridFieldRules(int page);

// The width of field `field` (1 and up) of grid page `page`: the most bytes
// the register takes, 0 for a field without a width.
int gridFieldWidth(int page, int field);

}  // namespace ks
