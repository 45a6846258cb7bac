#include "transfer/ChangedRecords.h"

#include "transfer/WriteRangeCheck.h"

namespace ks {

RowDecision decideChangedRow(const std::string* held, const std::string& sent, bool edited) {
  if (held) return *held == sent ? RowDecision::Unchanged : RowDecision::Send;
  return edited ? RowDecision::Send : RowDecision::NotKnown;
}

WritePlan planWrite(const TableWorkspace& workspace, int page, const TransferRange& range, const RegisterCopy* copy,
                    bool onlyChanged) {
  WritePlan plan;
  plan.range = range;
  plan.rows.reserve(size_t(range.lastRow - range.firstRow + 1));
  int known = 0;
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    const int record = range.deviceRecordOf(row);
    const std::string* held = copy ? copy->find(page, record) : nullptr;
    known += held != nullptr;
    RowDecision decision = RowDecision::Send;
    if (onlyChanged) {
      auto encoded = encodeGridRow(workspace, page, row, record);
      if (const auto* text = std::get_if<std::string>(&encoded))
        decision = decideChangedRow(held, *text, workspace.isRecordChanged(page, row));
    } else if (!held) {
      ++plan.notKnown;
    }
    plan.rows.push_back(decision);
    plan.toSend += decision == RowDecision::Send;
    plan.unchanged += decision == RowDecision::Unchanged;
    plan.notKnown += decision == RowDecision::NotKnown;
  }
  // A full write over a register nothing was read from is the plain case.
  if (!onlyChanged && known == 0) plan.notKnown = 0;
  return plan;
}

}  // namespace ks
