#pragma once
// What a record read from the register does to its row: it replaces the whole
// row (or the parameter page's boxes). The fields the register sent go into
// the first cells, every cell after them is emptied: a record that came back
// as its two header fields only is an empty row. A row keeps its old texts
// only when its record was not read (it failed or was skipped), so a read
// that ends well shows nothing the register does not hold.

#include <string>
#include <vector>

#include "workspace/TableWorkspace.h"

namespace ks {

// Stores `fields` (at most the page's field count) into record `row` of page
// `page` and empties the rest of the record.
void replaceRecordWithRead(TableWorkspace& workspace, int page, int row, const std::vector<std::string>& fields);

}  // namespace ks
