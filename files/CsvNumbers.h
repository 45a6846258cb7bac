#pragma once
// Prices and quantities in a CSV file, where a spreadsheet may have written
// them with thousands separators. "," is the decimal mark of Russian and
// Ukrainian spreadsheets and the grouping mark of English ones, so "1,250"
// is 1.25 in one and 1250 in the other. A number is taken only when its
// reading is certain:
// - "12,50", "12.5", "0,250", "1250" have one reading, as they are written;
// - "1,000.50", "1.000,50", "1,000,000", "1 250" (plain, no-break or narrow
//   no-break space) are grouped: they are converted ("1000.50", "1250") when
//   the file uses its marks consistently, that is no number of the file uses
//   "." and another "," as the decimal mark;
// - "1,250" (one to three digits, one ",", three digits) is decimal when
//   the file shows "," as its decimal mark elsewhere ("12,50"), grouped when
//   it shows "." ("12.50", "1,000.50"), and refused otherwise;
// - "1.250" is decimal (the register's own form of a quantity) unless the
//   file shows "," as its decimal mark, when it is grouped and converted.
// Anything refused names the value as "число с разделителем тысяч".

#include <QString>

namespace ks {

class CsvNumbers {
 public:
  // Takes one number cell of the file into account (first pass, every cell).
  void observe(const QString& text);

  struct Reading {
    enum class Kind { Taken, Grouped, NotANumber };
    Kind kind = Kind::Taken;
    // Taken: the number with "." as its decimal mark and no grouping
    // ("-1250.50"). A file whose numbers need converting is stored in this
    // form throughout, so that the table, written as CSV again, reads the
    // same without the numbers that told the file's decimal mark.
    QString plain;
    bool converted = false;  // Taken: thousands separators were removed
  };
  // How the cell `text` is read, given everything observed.
  Reading read(const QString& text) const;

  // The decimal mark the file was found to use, or 0 when none or both.
  QChar decimalMark() const;

 private:
  bool dotDecimal_ = false;
  bool commaDecimal_ = false;
};

}  // namespace ks
