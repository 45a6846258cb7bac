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
#include <vector>

namespace ks {

class TableData;

// Why a CSV text is not a table of the page. `line` is the file's line where
// the faulty row starts (1 = the headings); `column` the CSV column
// (1 = "Ряд", 2 = the page's field 1, ...), 0 when the whole line is meant.
struct CsvProblem {
  enum class Kind {
    None,
    NoHeadings,         // the first line is not the page's headings (another table's file?);
                        // `text`: the separator its first line seems to use, if any
    WideEncoding,       // the file is UTF-16 or UTF-32 text (`text`: which)
    OtherEncoding,      // the headings are found in another Cyrillic encoding (`text`: "KOI8-R", "CP866")
    NotUtf8,            // a UTF-8 file (its headings are) whose line `line` is not UTF-8
    BadQuotes,          // a quoted field without its closing quote, or text after it
    BadRowNumber,       // not a row number of the page (`text`)
    RepeatedRow,        // the row number came before, on line `earlierLine`
    ExtraField,         // a non-empty field beyond the page's columns
    FieldCount,         // a row of `fields` fields where the headings line has `headingFields`
                        // (more, or fewer than the page's columns): a separator inside a field
                        // without quotes shifts every field after it
    ControlCharacter,   // a line break, tab or other control character (`text`) in a text (codec/SendableText.h)
    Semicolon,          // ";" in a text: it separates the fields of a record
    NotInCodePage,      // `text` is a character Windows-1251 cannot hold
    NotANumber,         // a price or quantity that is not a number (`text`)
    GroupedNumber,      // a number with a thousands separator whose reading is not certain
    SpreadsheetError,   // a spreadsheet's error value ("#NAME?", "Err:509")
    Exponent,           // a code or number in exponent notation (digits lost)
    DateInCode,         // a code turned into a date
  };
  Kind kind = Kind::None;
  int line = 0;
  int column = 0;
  int earlierLine = 0;
  std::string text;  // UTF-8: the field, or the refused character
  int fields = 0;         // FieldCount: the row's fields ...
  int headingFields = 0;  // ... and the headings line's
  bool bothDecimalMarks = false;  // GroupedNumber: the file uses both "." and "," as its decimal mark
  bool operator==(const CsvProblem&) const = default;
};

// What a CSV file that was read needed beyond the plain reading.
struct CsvReadSummary {
  int convertedNumbers = 0;  // numbers whose thousands separators were removed
  std::string firstConverted;    // UTF-8: the first of them as written ...
  std::string firstConvertedTo;  // ... and as stored
  int firstConvertedLine = 0;
};

// The CSV of grid page `page` (0 to 4) holding `table`, as the bytes of the
// file. Cells are written as they are, but for a price or quantity such as
// "1,250", which the register reads as 1.25 and a spreadsheet or this
// reader could read as 1250: it is written "1,25" (CsvNumbers::certain).
// Throws std::out_of_range for a page that is not a grid page.
std::string composeCsv(int page, const TableData& table);

// Reads the bytes of a CSV file into `table`, which must have the shape of
// grid page `page` and is emptied first. On a problem `table` holds a part of
// the file and must be thrown away. `summary`, when given, learns what was
// converted.
CsvProblem parseCsv(int page, std::string_view bytes, TableData& table, CsvReadSummary* summary = nullptr);

// A row of a table that would not read back as it is from the CSV
// composeCsv makes of it.
struct CsvRowNotReadBack {
  int row = 0;
  int column = 0;  // as in CsvProblem: 1 = "Ряд", 2 = the page's field 1, ...
  // Why the reader refuses the row (a TAB, byte 0x98, a price "1E3", a code
  // that looks like a date); None: it is read, but the cell comes back as
  // `readAs`, which the register takes otherwise.
  CsvProblem::Kind kind = CsvProblem::Kind::None;
  std::string text;    // UTF-8: the cell, or the character refused in it
  std::string readAs;  // UTF-8, kind None: the cell as it reads back
};

// The rows of `table` (grid page `page`) that would not read back as they
// are, in order of their row numbers, each with the first cause found.
// A price or quantity comes back when the register takes it as the same
// number ("1,250" is written "1,25"). Empty when all come back.
std::vector<CsvRowNotReadBack> csvRowsNotReadBack(int page, const TableData& table);

// How many of those rows a message names; it gives the count of the rest.
inline constexpr size_t kRowsNamedInMessages = 10;

// The CSV heading of column `column` (1 = "Ряд"), UTF-8, for messages.
std::string csvHeading(int page, int column);

// `utf8` for a message: characters that show nothing (control and format
// characters, U+0098, blanks other than the space) by their code: "0x1A"
// alone, "12.50<0xA0>" beside other characters.
std::string unseenAsCodes(const std::string& utf8);

}  // namespace ks
