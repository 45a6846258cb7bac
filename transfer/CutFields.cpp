#include "transfer/CutFields.h"

#include "codec/FieldLoss.h"

namespace ks {

CutFields findCutFields(const TableWorkspace& workspace, int page, const WritePlan& plan, size_t limit) {
  CutFields cut;
  const auto rules = gridFieldRules(page);
  for (int row = plan.range.firstRow; row <= plan.range.lastRow; ++row) {
    if (plan.decision(row) != RowDecision::Send) continue;
    for (size_t i = 0; i < rules.size(); ++i) {
      const std::string& text = workspace.text(page, row, int(i) + 1);
      if (fieldLoss(rules[i], text) != FieldLoss::Cut) continue;
      ++cut.total;
      if (cut.listed.size() < limit) cut.listed.push_back({row, int(i) + 1, rules[i].width, int(text.size())});
    }
  }
  return cut;
}

}  // namespace ks
