#include <cstdio>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableFiles.h"
#include "workspace/Catalogue.h"

namespace ks {

// The catalogue on stdout, one table a line, for a person or a script.
// The service table's record has an eleventh field that no box shows; its
// count is given as "10+1".
ExitCode runTables(CommandContext&) {
  std::printf("%-12s %4s %6s %7s %6s %4s  %s\n", "name", "page", "device", "records", "fields", "ext", "caption");
  for (int page = 0; page < kPageCount; ++page) {
    const TableInfo& table = tableInfo(page);
    const std::string fields = table.recordFields > table.fields
                                   ? std::to_string(table.fields) + "+" + std::to_string(table.recordFields - table.fields)
                                   : std::to_string(table.fields);
    std::printf("%-12s %4d %6d %7d %6s %4s  %s\n", table.name, page, table.deviceTable, table.records,
                fields.c_str(), fileExtension(page).c_str(), table.caption);
  }
  return ExitCode::Done;
}

}  // namespace ks
