#pragma once
// Which rows a grid write sends. A write of only the changed records sends a
// row when its record text differs from the copy of what the register holds;
// it leaves out a row whose text equals the copy byte for byte, a row about
// which nothing is known (no copy) unless the operator put something into it
// since the page was last read or opened, and a row this program does not
// know (TableWorkspace::isRecordKnown: an empty grid after a start) whatever
// the copy holds: whoever asks for "only the changed records" means "only my
// edits", never empty rows over records that were not read. A full write
// sends every row.

#include <string>
#include <vector>

#include "transfer/CodingInterval.h"
#include "transfer/RegisterCopy.h"
#include "workspace/TableWorkspace.h"

namespace ks {

enum class RowDecision {
  Send,
  Unchanged,  // the copy equals the record text exactly: left out
  NotKnown,   // no copy and not edited, or a row nobody gave: left out
};

// What the program knows of a grid row (see TableWorkspace).
struct RowKnowledge {
  bool known = false;   // read, written, loaded from a file or edited
  bool edited = false;  // changed since the page was last read or opened
};

RowKnowledge rowKnowledge(const TableWorkspace& workspace, int page, int row);

// The rule for one row of a write of only the changed records. `held`: the
// copy of the row's device record, or nullptr; `sent`: the record text the
// write would send.
RowDecision decideChangedRow(const std::string* held, const std::string& sent, RowKnowledge row);

struct WritePlan {
  TransferRange range;
  std::vector<RowDecision> rows;  // one per row of the range
  int toSend = 0;
  int unchanged = 0;
  // Only changed: rows left out as NotKnown. Full write: rows this program
  // does not know (not read, loaded or edited since it started) while the
  // register is known to hold something in the range (a stopped read, or a
  // copy remembered from an earlier run): they overwrite records unseen.
  int notKnown = 0;

  RowDecision decision(int row) const { return rows.at(size_t(row - range.firstRow)); }
};

// The plan of a write of `range` of grid page `page`; `copy` may be nullptr.
// Every row of the range must encode (checked before).
WritePlan planWrite(const TableWorkspace& workspace, int page, const TransferRange& range, const RegisterCopy* copy,
                    bool onlyChanged);

}  // namespace ks
