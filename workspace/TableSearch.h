#pragma once
// Finding a text in a grid table, as the find of the grid pages does: in any
// column, without regard to the case of Cyrillic and Latin letters, cell by
// cell in reading order (row by row, and left to right within a row),
// wrapping round at the end or the start of the table.

#include <optional>
#include <string_view>

namespace ks {

class TableData;

struct CellPosition {
  int record = 1;
  int field = 1;
  bool operator==(const CellPosition&) const = default;
};

enum class SearchDirection { Forward, Backward };

// The first cell after `from` (before it, searching backward) whose text
// holds `query` (Windows-1251 bytes); `from` itself is looked at last. nullopt
// when no cell holds it or the query is empty.
std::optional<CellPosition> findInTable(const TableData& table, std::string_view query, CellPosition from,
                                        SearchDirection direction);

}  // namespace ks
