// The CSV reader and writer of the grid tables. The first byte picks the
// page, the rest is the file. A file that reads is composed again, and the
// composed CSV must read to the same table. The same bytes, cut into cells at
// each NUL, also make a table: when the writer's check finds no row that
// would not come back, its CSV must read to that very table. The same: equal
// texts, or prices and quantities the register takes as the same number (the
// writer makes "1,250" "1,25").

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codec/RegisterNumber.h"
#include "files/CsvTable.h"
#include "workspace/Catalogue.h"
#include "workspace/TableWorkspace.h"

namespace {

bool same(int page, const ks::TableData& a, const ks::TableData& b) {
  for (int r = 1; r <= a.records(); ++r)
    for (int f = 1; f <= a.fields(); ++f)
      if (!ks::sameGridCell(page, f, a.text(r, f), b.text(r, f))) return false;
  return true;
}

void checkWrittenTable(int page, std::string_view bytes) {
  const ks::TableInfo& info = ks::tableInfo(page);
  ks::TableData table(info.records, info.fields);
  int cell = 0;
  for (size_t start = 0; start <= bytes.size() && cell < info.records * info.fields; ++cell) {
    const size_t end = std::min(bytes.find('\0', start), bytes.size());
    table.setText(cell / info.fields + 1, cell % info.fields + 1, std::string(bytes.substr(start, end - start)));
    start = end + 1;
  }
  if (!ks::csvRowsNotReadBack(page, table).empty()) return;
  ks::TableData again(info.records, info.fields);
  if (ks::parseCsv(page, ks::composeCsv(page, table), again).kind != ks::CsvProblem::Kind::None) std::abort();
  if (!same(page, table, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int page = data[0] % ks::kFirstParameterPage;
  const ks::TableInfo& info = ks::tableInfo(page);
  ks::TableData table(info.records, info.fields);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  checkWrittenTable(page, bytes);
  if (ks::parseCsv(page, bytes, table).kind != ks::CsvProblem::Kind::None) return 0;
  ks::TableData again(info.records, info.fields);
  if (ks::parseCsv(page, ks::composeCsv(page, table), again).kind != ks::CsvProblem::Kind::None) std::abort();
  if (!same(page, table, again)) std::abort();
  return 0;
}
