/*
 * Overwrites one workspace record, cell by cell, with the fields of a read.
 */
#include "transfer/RecordRead.h"

namespace ks {

void replaceRecordWithRead(TableWorkspace& workspace, int page, int row, const std::vector<std::string>& fields) {
  // The page's field count bounds the loop, so surplus entries in fields are ignored.
  const int count = tableInfo(page).fields;
  for (int field = 1; field <= count; ++field)
    workspace.setText(page, row, field, size_t(field) <= fields.size() ? fields[size_t(field - 1)] : std::string());
}

}  // namespace ks
