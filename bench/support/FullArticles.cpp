/*
 * Fills each row with texts that depend only on its number, so every call builds the same table.
 */
#include "bench/support/FullArticles.h"

#include "workspace/Cp1251.h"

namespace ks {

TableData fullArticlesTable() {
  const TableInfo& info = tableInfo(kArticlesPage);
  TableData t(info.records, info.fields);
  const std::string name = cp1251("Кава мелена Арабіка 25");
  for (int r = 1; r <= t.records(); ++r) {
    const std::string n = std::to_string(r);
    t.setText(r, 1, n);
    t.setText(r, 2, name);
    // Row 7 gets "7,75" here and "17,125" in field 4.
    t.setText(r, 3, n + ",75");
    t.setText(r, 4, "1" + n + ",125");
    t.setText(r, 5, "12");
    t.setText(r, 6, "34");
    t.setText(r, 7, "1");
    t.setText(r, 8, "0");
    t.setText(r, 9, "1");
    // Needs 64 bits; row 7 gives 4820000000007.
    t.setText(r, 10, std::to_string(4820000000000LL + r));
  }
  return t;
}

}  // namespace ks
