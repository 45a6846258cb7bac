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
// - "1,250" and "1.250" (one to three digits, the first not 0, one mark,
//   three digits) may be either. Such a number is decimal when its mark is
//   the file's decimal mark as other numbers show it (and they show no
//   other). With "." and no decimal mark shown at all, it is decimal in a
//   quantity column (three decimals are the register's own form of a
//   quantity, "1.000") and refused in a price column (prices have two
//   decimals: "1.250" there is a whole price grouped, 1250). Every other
//   such number is refused, never converted: "1.250" in a file showing
//   "12,50", "1,250" in one showing "12.50", "1,250" with nothing to tell.
// Anything refused names the value as "число с разделителем тысяч".

#include <QString>
#include <optional>

namespace ks {

class CsvNumbers {
 public:
  // The column a number cell is in: a three-decimal quantity is the
  // register's own form, a three-decimal price never is.
  enum class Column { Price, Quantity };
  // The column field `field` (1 and up) of grid page `page` is, when it
  // holds prices or quantities.
  static std::optional<Column> numberColumn(int page, int field);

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
  Reading read(const QString& text, Column column) const;

  // The two readings of a number such as "1,250", decimal and grouped
  // ("1.25", "1250"), for a message; empty when `text` is not so written.
  struct Readings {
    QString decimal;
    QString grouped;
  };
  static std::optional<Readings> ambiguousReadings(const QString& text);

  // `text`, a price or quantity as the register reads it ("." and "," both
  // decimal marks), written so that the reading of it is certain in any
  // file and any spreadsheet: a number with three decimals ("1,250",
  // "1000.000", "0.125": 1.25, 1000 and 0.125 to the register, and perhaps
  // 1250, 1000000 and 125 to a reader) gets two or four decimals of the
  // same value, "1,25", "1000.00" or "0.1250"; anything else is written as
  // it is.
  static QString certain(const QString& text);

  // The decimal mark the file was found to use, or 0 when none or both.
  QChar decimalMark() const;
  // Whether the file uses both "." and "," as its decimal mark.
  bool bothDecimalMarks() const { return dotDecimal_ && commaDecimal_; }

 private:
  bool dotDecimal_ = false;
  bool commaDecimal_ = false;
};

}  // namespace ks
