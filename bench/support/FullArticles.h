#pragma once
// The articles table as a busy shop would have it, for the benchmarks: every
// field of all 10000 records filled, names of 22 Cyrillic letters (the
// longest the register takes), a price and a quantity written with "," (as a
// Russian-locale spreadsheet writes them), a 13-digit barcode.

#include "workspace/TableWorkspace.h"

namespace ks {

TableData fullArticlesTable();

}  // namespace ks
