#pragma once
// What ks740ctl says when a table file cannot be loaded or saved.

#include <string>

#include "files/CsvFile.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"

namespace ks {

class TableData;

std::string loadFailureText(const std::string& path, int page, const LoadResult& result);
std::string saveFailureText(const std::string& path, const SaveResult& result);
std::string csvLoadFailureText(const std::string& path, int page, const CsvLoadResult& result);
// The warning after saving `table` as the CSV `path` when some of its rows
// would not read back as they are; empty when all would.
std::string csvNotReadBackText(const std::string& path, int page, const TableData& table);
// What was converted in a CSV file that loaded; empty when nothing was.
std::string csvSummaryText(const std::string& path, const CsvReadSummary& summary);

}  // namespace ks
