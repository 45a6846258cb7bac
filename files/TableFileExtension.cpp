/*
 * Finds the page whose extension a path carries, and from that whether the path belongs to a page
 * other than the expected one.
 */
#include "files/TableFileExtension.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "workspace/Catalogue.h"

namespace ks {
namespace {

bool sameLetters(const std::string& a, const std::string& b) {
  // The bytes are taken as unsigned char because std::toupper is undefined for most negative
  // values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::toupper(x) == std::toupper(y);
  });
}

}  // namespace

std::optional<int> pageOfExtension(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  // The extension includes its dot, so "." alone leaves nothing to compare.
  if (extension.size() < 2) return std::nullopt;
  for (int page = 0; page < kPageCount; ++page)
    if (sameLetters(extension.substr(1), tableInfo(page).extension)) return page;
  return std::nullopt;
}

std::optional<int> otherTableOfFile(const std::filesystem::path& path, int page) {
  const std::optional<int> owner = pageOfExtension(path);
  if (!owner || *owner == page) return std::nullopt;
  return owner;
}

}  // namespace ks
