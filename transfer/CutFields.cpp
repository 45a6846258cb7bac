/*
 * Searches the rows that the plan marks Send for fields whose text would be cut or rounded on its
 * way to the register. Rows left out of the write are skipped, since nothing of them is sent.
 */
#include "transfer/CutFields.h"

#include "codec/FieldLoss.h"
#include "codec/RegisterNumber.h"

namespace ks {

CutFields findCutFields(const TableWorkspace& workspace, int page, const WritePlan& plan, size_t limit) {
  CutFields cut;
  const auto rules = gridFieldRules(page);
  for (int row = plan.range.firstRow; row <= plan.range.lastRow; ++row) {
    if (plan.decision(row) != RowDecision::Send) continue;
    for (size_t i = 0; i < rules.size(); ++i) {
      const std::string& text = workspace.text(page, row, int(i) + 1);
      const FieldLoss loss = fieldLoss(rules[i], text);
      if (loss != FieldLoss::Cut && loss != FieldLoss::Rounded) continue;
      ++cut.total;
      // Counting goes on after the list is full: with limit 2 and five such fields, listed holds 2
      // and total is 5.
      if (cut.listed.size() >= limit) continue;
      CutField field{row, int(i) + 1, rules[i].width, int(text.size()), {}, {}};
      if (loss == FieldLoss::Rounded) {
        field.number = text;
        field.roundedTo = *registerNumber(rules[i].kind, text);
      }
      cut.listed.push_back(std::move(field));
    }
  }
  return cut;
}

}  // namespace ks
