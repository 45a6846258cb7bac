// The table file reader for every table kind. The first byte picks the page,
// the rest is the file. A file that loads is composed again; when the
// writer lets the file through, the composed file must load to
// the same texts (the check never lets through what would not come back).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "MemoryFile.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "workspace/Catalogue.h"
#include "workspace/TableWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static ks::fuzz::MemoryFile file;
  const int page = data[0] % ks::kPageCount;
  file.set(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  // A workspace is costly to make; a load replaces the whole table or
  // nothing, so one serves every input.
  static ks::TableWorkspace workspace;
  static ks::TableWorkspace again;
  if (ks::loadTableFile(file.path(), page, workspace).status != ks::LoadResult::Status::Ok) return 0;

  const ks::TableData& table = workspace.table(page);
  const ks::ComposedTableFile composed = ks::composeTableFile(page, table);
  if (composed.fault.status != ks::SaveResult::Status::Ok) return 0;
  file.set(composed.content);
  if (ks::loadTableFile(file.path(), page, again).status != ks::LoadResult::Status::Ok) std::abort();
  if (!(again.table(page) == table)) std::abort();
  return 0;
}
