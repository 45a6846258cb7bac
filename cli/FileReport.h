#pragma once
// What ks740ctl says when a table file cannot be loaded or saved.

#include <string>

#include "files/CsvFile.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"

namespace ks {

std::string loadFailureText(const std::string& path, int page, const LoadResult& result);
std::string saveFailureText(const std::string& path, const SaveResult& result);
std::string csvLoadFailureText(const std::string& path, int page, const CsvLoadResult& result);

}  // namespace ks
