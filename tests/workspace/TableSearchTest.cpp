#include <gtest/gtest.h>

#include "workspace/Cp1251.h"
#include "workspace/TableSearch.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

// Three rows of three fields:
//   1: 101   Кава Чорна   4820000000017
//   2: 102   ЧАЙ зелений  4820000000024
//   3: 103   Tea Ґрін     ""
TableData sample() {
  TableData t(3, 3);
  const char* cells[3][3] = {{"101", "Кава Чорна", "4820000000017"},
                             {"102", "ЧАЙ зелений", "4820000000024"},
                             {"103", "Tea Ґрін", ""}};
  for (int r = 1; r <= 3; ++r)
    for (int f = 1; f <= 3; ++f) t.setText(r, f, cp1251(cells[r - 1][f - 1]));
  return t;
}

TEST(TableSearch, FindsInAnyColumnWithoutRegardToCase) {
  struct Case {
    const char* query;
    CellPosition from;
    SearchDirection direction;
    std::optional<CellPosition> found;
  };
  using enum SearchDirection;
  const Case cases[] = {
      {"чорна", {1, 1}, Forward, CellPosition{1, 2}},       // Cyrillic, lower for upper
      {"чай", {1, 1}, Forward, CellPosition{2, 2}},         // upper in the table
      {"ґРІН", {1, 1}, Forward, CellPosition{3, 2}},        // Ukrainian letters
      {"TEA", {1, 1}, Forward, CellPosition{3, 2}},         // Latin
      {"000024", {1, 1}, Forward, CellPosition{2, 3}},      // barcode column
      {"10", {1, 1}, Forward, CellPosition{2, 1}},          // next cell after `from`
      {"10", {3, 1}, Forward, CellPosition{1, 1}},          // wraps round at the end
      {"10", {1, 1}, Backward, CellPosition{3, 1}},         // and at the start
      {"10", {2, 2}, Backward, CellPosition{2, 1}},
      {"103", {3, 1}, Forward, CellPosition{3, 1}},         // the only one: `from` itself, last
      {"кофе", {1, 1}, Forward, std::nullopt},
      {"", {1, 1}, Forward, std::nullopt},
  };
  const TableData table = sample();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(findInTable(table, cp1251(c.query), c.from, c.direction), c.found);
  }
}

}  // namespace
}  // namespace ks
