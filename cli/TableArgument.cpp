/*
 * Matches what the user typed, or a file's extension, against the catalogue of tables and gives
 * the page index. The first matching page wins.
 */
#include "cli/TableArgument.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "workspace/Catalogue.h"

namespace ks {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal would read past a shorter b. The casts keep
  // tolower() defined for bytes above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<int> tablePage(std::string_view argument) {
  if (argument.size() == 1 && argument[0] >= '0' && argument[0] < '0' + kPageCount) return argument[0] - '0';
  for (int page = 0; page < kPageCount; ++page) {
    const TableInfo& info = tableInfo(page);
    if (equalNoCase(argument, info.name) || equalNoCase(argument, info.extension)) return page;
  }
  return std::nullopt;
}

std::optional<int> tablePageOfFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  // The extension includes its dot, so below two characters there is nothing after the dot to
  // compare.
  if (extension.size() < 2) return std::nullopt;
  for (int page = 0; page < kPageCount; ++page)
    if (equalNoCase(std::string_view(extension).substr(1), tableInfo(page).extension)) return page;
  return std::nullopt;
}

}  // namespace ks
