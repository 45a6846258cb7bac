/*
 * Compares a cell with what its field rule can carry, and lets a whole row through only when no
 * field loses anything. The verdict comes from the rule and the cell alone; the encoded text is
 * not parsed back.
 */
#include "codec/FieldLoss.h"

#include "codec/DecimalFormat.h"
#include "codec/RecordEncoding.h"

namespace ks {
namespace {

FieldLoss numberLoss(std::string_view cell, size_t decimals) {
  if (cell.empty()) return FieldLoss::Defaulted;
  const auto number = parseDecimal(cell);
  if (!number) return FieldLoss::NotANumber;
  const std::string& fraction = number->fractionDigits;
  // Only digits past the kept decimals count: with 2 decimals, "12.500" has just a zero there and
  // loses nothing, while "12.555" has a 5 and is rounded.
  if (fraction.size() > decimals && fraction.find_first_not_of('0', decimals) != std::string::npos)
    return FieldLoss::Rounded;
  return FieldLoss::None;
}

}  // namespace

FieldLoss fieldLoss(const FieldRule& rule, std::string_view cell) {
  switch (rule.kind) {
    case FieldRuleKind::Whole: return FieldLoss::None;
    case FieldRuleKind::FirstN: return cell.size() > size_t(rule.width) ? FieldLoss::Cut : FieldLoss::None;
    case FieldRuleKind::FirstNZeroDefault:
      // Empty is tested before the width because this rule sends "0" for it; under FirstN an empty
      // cell stays empty and loses nothing.
      if (cell.empty()) return FieldLoss::Defaulted;
      return cell.size() > size_t(rule.width) ? FieldLoss::Cut : FieldLoss::None;
    case FieldRuleKind::Price:
    case FieldRuleKind::Quantity: return numberLoss(cell, size_t(decimalsOf(rule)));
  }
  return FieldLoss::NotANumber;
}

// Rules and cells are matched by index, so the row needs at least one cell for each rule of the
// page.
std::optional<std::string> losslessGridRecordText(int page, const std::vector<std::string>& cells) {
  EncodedRecord encoded = gridRecordText(page, cells);
  if (!encoded.ok()) return std::nullopt;
  const auto rules = gridFieldRules(page);
  for (size_t i = 0; i < rules.size(); ++i)
    if (fieldLoss(rules[i], cells[i]) != FieldLoss::None) return std::nullopt;
  return std::move(encoded.text);
}

}  // namespace ks
