// The CSV reader of the grid tables. The first byte picks the page, the rest
// is the file. A file that reads is composed again, and the composed CSV must
// read to the same table.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/CsvTable.h"
#include "workspace/Catalogue.h"
#include "workspace/TableWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int page = data[0] % ks::kFirstParameterPage;
  const ks::TableInfo& info = ks::tableInfo(page);
  ks::TableData table(info.records, info.fields);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (ks::parseCsv(page, bytes, table).kind != ks::CsvProblem::Kind::None) return 0;
  ks::TableData again(info.records, info.fields);
  if (ks::parseCsv(page, ks::composeCsv(page, table), again).kind != ks::CsvProblem::Kind::None) std::abort();
  if (!(again == table)) std::abort();
  return 0;
}
