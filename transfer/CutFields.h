#pragma once
// Texts that a write would cut: a field longer than its width goes to the
// register as its first characters (codec/FieldRule.h). The editor stops a
// text at the width, but a file or a paste from elsewhere can bring a longer
// one; a write lists such fields and asks before it cuts anything.

#include <string>
#include <vector>

#include "transfer/ChangedRecords.h"
#include "workspace/TableWorkspace.h"

namespace ks {

struct CutField {
  int row = 0;
  int field = 0;
  int width = 0;   // the bytes the register takes
  int length = 0;  // the bytes of the text
  bool operator==(const CutField&) const = default;
};

struct CutFields {
  std::vector<CutField> listed;  // the first of them, in row order
  int total = 0;
};

// The fields of the rows `plan` sends that are longer than their width: the
// first `limit` and how many in all.
CutFields findCutFields(const TableWorkspace& workspace, int page, const WritePlan& plan, size_t limit);

}  // namespace ks
