#pragma once
// What a spreadsheet leaves in a cell when it took the cell for something
// else: an error value where a formula could not be computed ("=СУММ(1,2)"
// becomes "#NAME?"), a long number in exponent notation ("1,23456789012346E+019"
// for a barcode whose last digits are gone), a date where a code looked like
// one ("1/2" becomes "01/02/26"). None of these is what the table held, so a
// CSV file holding one is refused. (Leading zeros a spreadsheet dropped from
// a code cannot be told from a code without them.)

#include <QString>

namespace ks {

enum class SpreadsheetDamage {
  None,
  ErrorValue,  // "#NAME?", "#VALUE!", "#REF!", "#DIV/0!", "#N/A", "Err:509", ... in any column
  Exponent,    // "1E3", "1,23E+019" in a code or number column
  Date,        // "01/02/26", "2026-01-02", "1.2.2026", "2-Jan", "01.фев", "01:02:00" in a code column
};

// Whether field `field` of grid page `page` holds a number or a code made of
// digits (not a name or other text).
bool holdsNumberOrCode(int page, int field);

// What damage `text`, the cell of CSV column `field` (1 = the page's first
// field) of grid page `page`, shows.
SpreadsheetDamage spreadsheetDamage(int page, int field, const QString& text);

}  // namespace ks
