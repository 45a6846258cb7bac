/*
 * Brings price and quantity cells to one decimal form and compares cells by it, so two spellings
 * of a number count as equal.
 */
#include "codec/RegisterNumber.h"

#include "codec/DecimalFormat.h"

namespace ks {

std::optional<std::string> registerNumber(FieldRuleKind kind, std::string_view cell) {
  if (kind != FieldRuleKind::Price && kind != FieldRuleKind::Quantity) return std::nullopt;
  const int decimals = decimalsOf(FieldRule{kind, 0});
  if (cell.empty()) return decimals == 2 ? "0.00" : "0.000";
  return formatDecimalText(cell, decimals);
}

bool sameGridCell(int page, int field, std::string_view a, std::string_view b) {
  if (a == b) return true;
  const FieldRuleKind kind = gridFieldRules(page)[size_t(field - 1)].kind;
  const std::optional<std::string> number = registerNumber(kind, a);
  // Two cells without a number both give nullopt, which would compare equal, so a number is
  // required first.
  return number && number == registerNumber(kind, b);
}

}  // namespace ks
