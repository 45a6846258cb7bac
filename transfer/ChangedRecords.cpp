/*
 * Decides row by row what a grid write sends. planWrite looks up the copy's text for the device
 * record of each row; when only changed records go, decideChangedRow judges the encoded row
 * against it, while a full write keeps Send throughout and just counts unknown rows. Decisions are
 * stored in range order, because WritePlan::decision finds a row by its offset from firstRow.
 */
#include "transfer/ChangedRecords.h"

#include "transfer/WriteRangeCheck.h"

namespace ks {

RowKnowledge rowKnowledge(const TableWorkspace& workspace, int page, int row) {
  return {workspace.isRecordKnown(page, row), workspace.isRecordChanged(page, row)};
}

RowDecision decideChangedRow(const std::string* held, const std::string& sent, RowKnowledge row) {
  if (!row.known) return RowDecision::NotKnown;
  if (held) return *held == sent ? RowDecision::Unchanged : RowDecision::Send;
  return row.edited ? RowDecision::Send : RowDecision::NotKnown;
}

WritePlan planWrite(const TableWorkspace& workspace, int page, const TransferRange& range, const RegisterCopy* copy,
                    bool onlyChanged) {
  WritePlan plan;
  plan.range = range;
  plan.rows.reserve(size_t(range.lastRow - range.firstRow + 1));
  int known = 0;
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    // With rows 1 to 200 sent to record 801 onward, row 3 is compared with the copy of record 803.
    const int record = range.deviceRecordOf(row);
    const std::string* held = copy ? copy->find(page, record) : nullptr;
    known += held != nullptr;
    RowDecision decision = RowDecision::Send;
    if (onlyChanged) {
      auto encoded = encodeGridRow(workspace, page, row, record);
      // A row that does not encode keeps Send.
      if (const auto* text = std::get_if<std::string>(&encoded))
        decision = decideChangedRow(held, *text, rowKnowledge(workspace, page, row));
    } else if (!workspace.isRecordKnown(page, row)) {
      ++plan.notKnown;
    }
    plan.rows.push_back(decision);
    plan.toSend += decision == RowDecision::Send;
    plan.unchanged += decision == RowDecision::Unchanged;
    plan.notKnown += decision == RowDecision::NotKnown;
  }
  // A full write over a register nothing is known of is the plain case.
  if (!onlyChanged && known == 0) plan.notKnown = 0;
  return plan;
}

}  // namespace ks
