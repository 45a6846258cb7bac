/*
 * Supplies the default text of a grid table's record, with fields ended by semicolons and Cyrillic
 * passed through cp1251(). Only operator records depend on the caller, who hands in the passwords;
 * initialOperatorPasswords() gives a starting set, "1" for operator 1 and so on.
 */
#include "codec/DefaultRecords.h"

#include <stdexcept>

#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {

OperatorPasswords initialOperatorPasswords() {
  OperatorPasswords passwords;
  for (int n = 1; n <= kOperatorCount; ++n) passwords[size_t(n - 1)] = std::to_string(n);
  return passwords;
}

std::string defaultRecordText(int page, int record, const OperatorPasswords& passwords) {
  // This guard also protects the array lookups below, as long as the catalogue allows no more
  // records than names (5), lines (7) and passwords have entries.
  if (!isGridPage(page) || record < 1 || record > tableInfo(page).records)
    throw std::out_of_range("no default record for this page and record");
  const std::string n = std::to_string(record);
  switch (page) {
    case 0:
      // Record 20 is still a named article; record 21 gets the blank one.
      if (record <= 20) return n + cp1251(";Товар") + n + ";0.00;0.000;1;1;1;1;0;0;";
      return "0; ;0.00;0.000;1;1;1;1;0;0;";
    case 1:
      return passwords[size_t(record - 1)] + cp1251(";Оператор") + n + ";0;";
    case 2: {
      static const char* const names[] = {"Готівка", "Чек", "Кредит", "Картка", "Переказ"};
      return cp1251(record == 1 ? "1;1;Готівка;1;0;" : std::string("1;1;") + names[record - 1] + ";0;0;");
    }
    case 3:
      return cp1251("Відділ ") + n + ";";
    default: {
      static const char* const lines[] = {"            Україна;",         "            м.Київ;",
                                          "            КС-740Р;",         ";",
                                          "      Дякуємо за покупку!;",   "    Чекаємо на Вас знову!;",
                                          ";"};
      return cp1251(lines[record - 1]);
    }
  }
}

}  // namespace ks
