/*
 * Searches a table as one ring of cells, numbered from 0 in reading order. The query is folded to
 * lower case once, and each visited cell is folded byte by byte as it is compared, so no cell is
 * converted to Unicode. The folding table is built on first use and then shared by later searches.
 */
#include "workspace/TableSearch.h"

#include <algorithm>
#include <array>
#include <string>

#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

// Each Windows-1251 byte as the byte of its lower-case letter, found once
// through the system's case mapping: Cyrillic (Ukrainian letters included)
// and Latin.
std::array<unsigned char, 256> makeFolding() {
  std::array<unsigned char, 256> fold{};
  for (int b = 0; b < 256; ++b) {
    fold[size_t(b)] = static_cast<unsigned char>(b);
    // A byte whose lower-case form is not a single Windows-1251 byte keeps the value set above.
    const auto lower = toCp1251(fromCp1251(std::string(1, char(b))).toLower());
    if (lower && lower->size() == 1) fold[size_t(b)] = static_cast<unsigned char>((*lower)[0]);
  }
  return fold;
}

const std::array<unsigned char, 256>& folding() {
  static const std::array<unsigned char, 256> fold = makeFolding();
  return fold;
}

// `foldedQuery` must already be folded: only `text` goes through `fold` here.
bool holds(std::string_view text, std::string_view foldedQuery, const std::array<unsigned char, 256>& fold) {
  if (text.size() < foldedQuery.size()) return false;
  const auto found = std::search(text.begin(), text.end(), foldedQuery.begin(), foldedQuery.end(), [&](char a, char b) {
    return fold[static_cast<unsigned char>(a)] == static_cast<unsigned char>(b);
  });
  return found != text.end();
}

}  // namespace

std::optional<CellPosition> findInTable(const TableData& table, std::string_view query, CellPosition from,
                                        SearchDirection direction) {
  if (query.empty()) return std::nullopt;
  const auto& fold = folding();
  std::string folded(query);
  for (char& c : folded) c = char(fold[static_cast<unsigned char>(c)]);

  const long cells = long(table.records()) * table.fields();
  const long start = long(from.record - 1) * table.fields() + (from.field - 1);
  // A step back is made by adding cells - 1, which keeps the remainder from going negative: with
  // 60 cells, cell 0 leads to (0 + 59) % 60 = 59, the last one.
  const long step = direction == SearchDirection::Forward ? 1 : cells - 1;
  for (long n = 1, cell = start; n <= cells; ++n) {
    cell = (cell + step) % cells;
    const int record = int(cell / table.fields()) + 1;
    const int field = int(cell % table.fields()) + 1;
    if (holds(table.text(record, field), folded, fold)) return CellPosition{record, field};
  }
  return std::nullopt;
}

}  // namespace ks
