#pragma once
// Which rows a grid write sends. A write of only the changed records sends a
// row when its record text differs from the copy of what the register holds;
// it leaves out a row whose text equals the copy byte for byte, and a row
// about which nothing is known (no copy) unless the operator put something
// into it since the page was last read or opened: whoever asks for "only the
// changed records" means "only my edits", never empty rows over records that
// were not read. A full write sends every row.

#include <string>
#include <vector>

#include "transfer/CodingInterval.h"
#include "transfer/RegisterCopy.h"
#include "workspace/TableWorkspace.h"

namespace ks {

enum class RowDecision {
  Send,
  Unchanged,  // the copy equals the record text exactly: left out
  NotKnown,   // no copy and not edited: left out, nothing is known of the record
};

// The rule for one row of a write of only the changed records. `held`: the
// copy of the row's device record, or nullptr; `sent`: the record text the
// write would send; `edited`: the row was changed since the page was last
// read or opened.
RowDecision decideChangedRow(const std::string* held, const std::string& sent, bool edited);

struct WritePlan {
  TransferRange range;
  std::vector<RowDecision> rows;  // one per row of the range
  int toSend = 0;
  int unchanged = 0;
  // Only changed: rows left out as NotKnown. Full write: rows whose record
  // has no copy while others of the range have one (the read was stopped or
  // gave records up): they overwrite records that were never read.
  int notKnown = 0;

  RowDecision decision(int row) const { return rows.at(size_t(row - range.firstRow)); }
};

// The plan of a write of `range` of grid page `page`; `copy` may be nullptr.
// Every row of the range must encode (checked before).
WritePlan planWrite(const TableWorkspace& workspace, int page, const TransferRange& range, const RegisterCopy* copy,
                    bool onlyChanged);

}  // namespace ks
