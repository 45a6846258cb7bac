#pragma once
// Fields that a write would not send as they stand: a text longer than its
// width goes to the register as its first characters, a price or quantity
// with more decimals than the register keeps goes rounded (codec/FieldRule.h,
// codec/FieldLoss.h). The editor stops a text at the width, but a file or a
// paste from elsewhere can bring a longer one, or 12.555 for a price; a write
// lists such fields and asks before it cuts or rounds anything.

#include <string>
#include <vector>

#include "transfer/ChangedRecords.h"
#include "workspace/TableWorkspace.h"

namespace ks {

struct CutField {
  int row = 0;
  int field = 0;
  int width = 0;   // the bytes the register takes (a cut text)
  int length = 0;  // the bytes of the text
  // A rounded number: the text and what the register gets ("12.555", "12.56").
  std::string number;
  std::string roundedTo;
  bool rounded() const { return !roundedTo.empty(); }
  bool operator==(const CutField&) const = default;
};

struct CutFields {
  std::vector<CutField> listed;  // the first of them, in row order
  int total = 0;
};

// The fields of the rows `plan` sends that would be cut or rounded: the first
// `limit` and how many in all.
CutFields findCutFields(const TableWorkspace& workspace, int page, const WritePlan& plan, size_t limit);

}  // namespace ks
