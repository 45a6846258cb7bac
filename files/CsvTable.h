#pragma once
// A grid table as CSV, the form in which spreadsheet programs and accounting
// software exchange tables. Written as UTF-8 with a byte-order mark (by which
// spreadsheets recognise the encoding), ";" between fields (what spreadsheets
// of Russian and Ukrainian locales expect), CR LF line ends and RFC 4180
// quoting. The first line holds the headings: "Ряд" (the row number), then
// the page's column headings; one line follows per row that holds anything.
//
// Read: UTF-8 with or without the mark (Windows-1251 when the bytes are not
// UTF-8); ";", "," or TAB between fields, whichever makes the first line the
// page's headings; quoted fields; prices and quantities with "." or ",". The
// rows listed are set and every other row is empty: a CSV file is the whole
// table, as a table file is.

#include <string>
#include <string_view>

namespace ks {

class TableData;

// Why a CSV text is not a table of the page. `line` is the file's line where
// the faulty row starts (1 = the headings); `column` the CSV column
// (1 = "Ряд", 2 = the page's field 1, ...), 0 when the whole line is meant.
struct CsvProblem {
  enum class Kind {
    None,
    NoHeadings,         // the first line is not the page's headings (another table's file?)
    BadQuotes,          // a quoted field without its closing quote, or text after it
    BadRowNumber,       // not a row number of the page (`text`)
    RepeatedRow,        // the row number came before, on line `earlierLine`
    ExtraField,         // a non-empty field beyond the page's columns
    ControlCharacter,   // a line break, tab or other control character in a text (codec/SendableText.h)
    Semicolon,          // ";" in a text: it separates the fields of a record
    NotInCodePage,      // `text` is a character Windows-1251 cannot hold
    NotANumber,         // a price or quantity that is not a number (`text`)
  };
  Kind kind = Kind::None;
  int line = 0;
  int column = 0;
  int earlierLine = 0;
  std::string text;  // UTF-8: the field, or the refused character
  bool operator==(const CsvProblem&) const = default;
};

// The CSV of grid page `page` (0 to 4) holding `table`, as the bytes of the
// file. Throws std::out_of_range for a page that is not a grid page.
std::string composeCsv(int page, const TableData& table);

// Reads the bytes of a CSV file into `table`, which must have the shape of
// grid page `page` and is emptied first. On a problem `table` holds a part of
// the file and must be thrown away.
CsvProblem parseCsv(int page, std::string_view bytes, TableData& table);

// The CSV heading of column `column` (1 = "Ряд"), UTF-8, for messages.
std::string csvHeading(int page, int column);

}  // namespace ks
