#pragma once
// Loading and saving a grid table as a CSV file (files/CsvTable.h). As with
// table files, a load replaces the table only when the whole file has been
// read and checked, and a save replaces the file only when it is complete.

#include <filesystem>

#include "files/CsvTable.h"
#include "files/TableFileWriter.h"

namespace ks {

class TableWorkspace;

struct CsvLoadResult {
  enum class Status {
    Ok,
    CannotOpen,  // missing, no access, not a plain file: systemError says which
    Refused,     // the file is not a table of the page: `problem` says where and why
    TooLarge,    // larger than any table (files/FileBytes.h); nothing read
  };
  Status status = Status::Ok;
  CsvProblem problem;
  std::string systemError;
  CsvReadSummary summary;  // Ok: what was converted
};

// Whether `path` names a CSV file: its extension is ".csv", in any letter case.
bool isCsvPath(const std::filesystem::path& path);

// Loads grid page `page` (0 to 4) of `workspace` from the CSV file `path`.
// On any failure the table is exactly as it was.
CsvLoadResult loadCsvFile(const std::filesystem::path& path, int page, TableWorkspace& workspace);

// Saves grid page `page` (0 to 4) of `workspace` as the CSV file `path`:
// Ok, CannotOpen or WriteFailed as for table files; the file is untouched on
// failure.
SaveResult saveCsvFile(const std::filesystem::path& path, int page, const TableWorkspace& workspace);

}  // namespace ks
