/*
 * Turns the outcome of loading or saving a table file or CSV into the text the user reads. Each
 * public function picks a message by status or count and returns an empty string when there is
 * nothing to report. The page number selects the table whose name, sizes and column headings go
 * into the text. A refused CSV takes a longer path: the load status leads to a problem kind, whose
 * text is built from position, cell and cause, and the path is put in front last. Nothing is
 * stored between calls, and printing is left to the caller.
 */
#include "cli/FileReport.h"

#include "files/CsvNumbers.h"
#include "files/FileBytes.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

// Shared by the table file and CSV loaders, so both report the same limit. The division is in
// whole numbers: a limit that is not a multiple of 1 MB would be shown rounded down.
std::string tooLargeText(const std::string& path) {
  return path + ": larger than " + std::to_string(kLargestTableFile / (1024 * 1024)) +
         " MB, more than any table of the register; not a table file";
}

// A CSV cell in a message, quoted; an operator's password is named, never
// shown.
std::string shownCell(int page, int column, const std::string& text) {
  // CSV columns count from 1 and the first one holds the row number, so column 3 is field 2 of the
  // record. Without the subtraction the test would look at the neighbouring field. Column 1 asks
  // about field 0, and a problem without a column asks about -1.
  if (isPasswordField(page, column - 1)) return "the password";
  return "\"" + unseenAsCodes(text) + "\"";
}

// Why a price or quantity written with a thousands separator, or a mark
// that may be one, is not taken, and what to do about it.
std::string groupedNumberText(const std::string& value, bool bothMarks) {
  // Both messages below end with this advice, because the cure is the same whether the number is
  // ambiguous or certainly grouped.
  const std::string advice =
      "; save the prices and quantities without thousands separators (a number format without grouping, 0 or "
      "0.00, or the column as Text)";
  // A grouping mark in one number makes the other mark the decimal one.
  const std::string both =
      "the numbers of the file disagree on which of \".\" and \",\" is the decimal mark (a mark that groups "
      "thousands in one number is the decimal mark in another)";
  // A value with two possible readings is shown with both, so that the user sees what is at stake.
  // The clause about disagreeing marks is added only when the caller found both marks in the file.
  if (const auto readings = CsvNumbers::ambiguousReadings(QString::fromStdString(value)))
    return "\"" + unseenAsCodes(value) + "\" could be " + readings->grouped.toStdString() + " or " +
           readings->decimal.toStdString() + " (a thousands separator or a decimal mark)" +
           (bothMarks ? ", and " + both : "") + advice;
  // Reached when the value has no second reading. The cause given is then the disagreement within
  // the file, and bothMarks is not consulted.
  return "\"" + unseenAsCodes(value) + "\" is a number with a thousands separator, but " + both + advice;
}

}  // namespace

// The number in result.record changes meaning with the status: it is a record number for CutShort
// and BadFormat, but a line number for ExtraFields and ExtraLines. A new status must settle which
// of the two it carries before its text is written.
std::string loadFailureText(const std::string& path, int page, const LoadResult& result) {
  const TableInfo& table = tableInfo(page);
  switch (result.status) {
    case LoadResult::Status::Ok:
      break;
    case LoadResult::Status::CannotOpen:
      return "cannot open " + path + ": " + result.systemError;
    case LoadResult::Status::CutShort:
      return path + ": the file ends, or has an empty line, at record " + std::to_string(result.record) + "; the " +
             table.name + " table has " + std::to_string(table.records) + (table.records == 1 ? " record" : " records");
    case LoadResult::Status::NotATableFile:
      // Only two foreign starts are told apart here: whatever is not a byte-order mark is reported
      // as column headings, so a further ForeignStart value would need its own wording.
      return path + ": line 1 starts with " +
             (result.foreign == ForeignStart::ByteOrderMark ? "a UTF-8 byte-order mark" : "CSV column headings") +
             ": it is not a table file (a CSV file must be named *.csv; ks740ctl convert makes a table file of it)";
    case LoadResult::Status::BadFormat:
      return path + ": record " + std::to_string(result.record) + " has fewer than " + std::to_string(table.fields) +
             " fields";
    case LoadResult::Status::ExtraFields:
      return path + ": line " + std::to_string(result.record) + " holds more than the " + std::to_string(table.fields) +
             (table.fields == 1 ? " field" : " fields") + " of the " + table.name +
             " table (a file of another table, or a \";\" in a text); nothing was done";
    case LoadResult::Status::ExtraLines:
      return path + ": the " + table.name + " table has " + std::to_string(table.records) +
             (table.records == 1 ? " record" : " records") + ", but the file goes on at line " +
             std::to_string(result.record) + "; nothing was done";
    case LoadResult::Status::TooLarge: return tooLargeText(path);
    case LoadResult::Status::WrongEncoding:
      return path + ": the file is " + encodingName(result.encoding) +
             " text, but table files are Windows-1251; its letters would reach the register as other letters. "
             "Save it as Windows-1251 (or use it as a CSV file)";
  }
  // Reached for Ok, so an empty text means that the load did not fail. The switch has no default,
  // which lets a compiler warn when a new status has no message.
  return {};
}

// Besides system errors this covers refusals caused by the contents. ReadsAsUtf8 and StartsLikeCsv
// match what loadFailureText reports as WrongEncoding and NotATableFile: such a file could be
// written but not loaded again.
std::string saveFailureText(const std::string& path, const SaveResult& result) {
  switch (result.status) {
    case SaveResult::Status::Ok:
      break;
    case SaveResult::Status::CannotOpen:
      return "cannot create " + path + ": " + result.systemError;
    case SaveResult::Status::WriteFailed:
      // The text promises that an earlier file is intact, so the writer may report WriteFailed
      // only while that file has not been touched.
      return "cannot write " + path + ": " + result.systemError + " (any previous file of that name is unchanged)";
    case SaveResult::Status::ReadsAsUtf8:
      return "not saved to " + path +
             ": the table's bytes together read as UTF-8 text, and the file would not load again as a table file "
             "(Windows-1251); change a text";
    case SaveResult::Status::StartsLikeCsv:
      return "not saved to " + path +
             ": its first row starts as a CSV file does (a UTF-8 byte-order mark or column headings), and the file "
             "would not load again as a table file; change that row's text";
    case SaveResult::Status::NotStorable:
      // Fields count from 1, and 0 means that no single field is to blame: the record as a whole
      // is too long for a line.
      if (result.field == 0)
        return "not saved to " + path + ": record " + std::to_string(result.record) +
               " makes a line longer than a table file can hold";
      return "not saved to " + path + ": record " + std::to_string(result.record) + ", field " +
             std::to_string(result.field) + " holds \";\" or a line break, which a table file cannot hold";
  }
  return {};
}

namespace {

// Ends the messages for exponents and dates. In both cases the spreadsheet has already altered the
// cell, so the original has to be opened again with the column as Text; reformatting the altered
// cell would not bring the digits back.
constexpr const char* kOpenAsText =
    "; open the CSV in the spreadsheet with this column set to Text, and save it again";

// A tab between quotes would look like blank space in a message, so it is spelled out; a semicolon
// becomes ';' with its quotes.
std::string separatorName(const std::string& separator) { return separator == "\t" ? "TAB" : "'" + separator + "'"; }

// The meaning of problem.text depends on the kind: the separator for NoHeadings, an encoding's
// name for WideEncoding and OtherEncoding, the repeated row number for RepeatedRow, and otherwise
// text from the cell. The result has no path; csvLoadFailureText adds it.
std::string csvProblemText(int page, const CsvProblem& problem) {
  using Kind = CsvProblem::Kind;
  // A table has one CSV column more than it has fields, for the row number. With 5 fields, columns
  // 1 to 6 are shown by heading, column 7 by its number, and column 0 is left out of the position.
  // The bound also keeps csvHeading from being asked for a column that the table lacks.
  const bool named = problem.column > 0 && problem.column <= tableInfo(page).fields + 1;
  const std::string where =
      "line " + std::to_string(problem.line) +
      (named ? ", column " + csvHeading(page, problem.column)
             : problem.column > 0 ? ", column " + std::to_string(problem.column) : "");
  // Built before the kind is known, and used only by the kinds whose text is a cell.
  const std::string quoted = shownCell(page, problem.column, problem.text);
  switch (problem.kind) {
    case Kind::None: break;
    case Kind::NoHeadings: {
      std::string headings;
      // The full list of expected headings lets the user compare it with the first line of the
      // file. It is joined with ";" whatever separator the file uses.
      for (int column = 1; column <= tableInfo(page).fields + 1; ++column)
        headings += (column > 1 ? ";" : "") + csvHeading(page, column);
      // An empty text means that there is no separator to mention. With a tab the message begins
      // "the file separates fields with TAB but the first line is not the headings".
      const std::string separated =
          problem.text.empty() ? "" : "the file separates fields with " + separatorName(problem.text) + " but ";
      return separated + "the first line is not the headings of the " + std::string(tableInfo(page).name) +
             " table (" + headings + "); is it another table's file?";
    }
    case Kind::WideEncoding: return "the file is " + problem.text + " text; save it as CSV in UTF-8";
    case Kind::OtherEncoding:
      return "the file is " + problem.text + " text, not UTF-8 or Windows-1251 (its headings are the " +
             tableInfo(page).name + " table's in " + problem.text + "); save it as CSV in UTF-8";
    case Kind::NotUtf8:
      return where + " is not UTF-8, although the file is (damaged, or put together from files in other encodings)";
    case Kind::BadQuotes: return where + ": a quoted field is not closed, or text follows its closing quote";
    case Kind::BadRowNumber:
      return where + ": " + quoted + " is not a row number from 1 to " + std::to_string(tableInfo(page).records);
    case Kind::RepeatedRow:
      return where + ": row " + problem.text + " is already on line " + std::to_string(problem.earlierLine);
    case Kind::ExtraField: return where + ": the table has no such column (" + quoted + ")";
    case Kind::FieldCount:
      return where + ": " + std::to_string(problem.fields) + " fields, but the headings line has " +
             std::to_string(problem.headingFields) +
             "; a separator inside a field without quotes (a decimal comma in a file separated by \",\") shifts "
             "the fields after it, and a short row may be cut";
    case Kind::ControlCharacter:
      return where + ": control character " + unseenAsCodes(problem.text) + " (line break, tab, ...) in the text";
    case Kind::Semicolon: return where + ": \";\" in the text (it separates the fields of a record)";
    case Kind::NotInCodePage: return where + ": " + quoted + " cannot be written in Windows-1251";
    case Kind::NotANumber: return where + ": " + quoted + " is not a number";
    case Kind::GroupedNumber: return where + ": " + groupedNumberText(problem.text, problem.bothDecimalMarks);
    case Kind::SpreadsheetError:
      return where + ": " + quoted +
             " is a spreadsheet's error value, not data; correct the cell (open texts starting with \"=\" "
             "without formula evaluation) and save the CSV again";
    case Kind::Exponent:
      return where + ": " + quoted + " is a number in exponent notation: the spreadsheet lost its digits" +
             kOpenAsText;
    case Kind::DateInCode: return where + ": " + quoted + " is a date: the spreadsheet took the code for one" + kOpenAsText;
  }
  // Kind::None ends here and yields the bare position, not an empty text, so this function is
  // meant for a result that was refused.
  return where;
}

}  // namespace

// The CSV counterpart of loadFailureText. Only Refused carries a problem to explain; the other
// failures concern the file as a whole and need no line or column.
std::string csvLoadFailureText(const std::string& path, int page, const CsvLoadResult& result) {
  switch (result.status) {
    case CsvLoadResult::Status::Ok: break;
    case CsvLoadResult::Status::CannotOpen: return "cannot open " + path + ": " + result.systemError;
    case CsvLoadResult::Status::Refused: return path + ": " + csvProblemText(page, result.problem);
    case CsvLoadResult::Status::TooLarge: return tooLargeText(path);
  }
  return {};
}

namespace {

// Why a row of a table would not read back from its CSV, for a warning.
std::string notReadBackCause(int page, const CsvRowNotReadBack& bad) {
  using Kind = CsvProblem::Kind;
  const std::string quoted = shownCell(page, bad.column, bad.text);
  switch (bad.kind) {
    case Kind::None: return quoted + " reads back as \"" + unseenAsCodes(bad.readAs) + "\"";
    case Kind::ControlCharacter: return "control character " + unseenAsCodes(bad.text);
    case Kind::NotInCodePage: return quoted + ", which Windows-1251 does not hold";
    case Kind::Semicolon: return "\";\" in the text";
    case Kind::NotANumber: return quoted + " is not a number";
    case Kind::GroupedNumber: return quoted + " reads as a number with a thousands separator";
    case Kind::SpreadsheetError: return quoted + " reads as a spreadsheet's error value";
    case Kind::Exponent: return quoted + " reads as a number in exponent notation";
    case Kind::DateInCode: return quoted + " reads as a date";
    // Catches the kinds without wording of their own. Because of this default, a compiler will not
    // point out a kind added later; it gets this general text.
    default: return quoted + " is refused";
  }
}

}  // namespace

std::string csvNotReadBackText(const std::string& path, int page, const TableData& table) {
  // The list holds one entry per row to be named, with the column and the cause. An empty list
  // gives an empty text, so the caller can test the result to see whether to warn.
  const std::vector<CsvRowNotReadBack> rows = csvRowsNotReadBack(page, table);
  if (rows.empty()) return {};
  std::string named;
  // Caps the length of the warning, since a large table could have thousands of such rows. Were
  // the limit 3 and 5 rows affected, the first three would be named, followed by ", ..." and "(5
  // in all)".
  for (size_t i = 0; i < rows.size() && i < kRowsNamedInMessages; ++i)
    named += (i > 0 ? ", " : "") + std::to_string(rows[i].row) + " (" + csvHeading(page, rows[i].column) + ": " +
             notReadBackCause(page, rows[i]) + ")";
  if (rows.size() > kRowsNamedInMessages) named += ", ...";
  // The wording says that the file was saved, so the text is right only after a save that
  // succeeded.
  return "warning: " + path + ": rows " + named + " (" + std::to_string(rows.size()) +
         " in all) would not read back from this CSV as they are; saved all the same";
}

std::string csvSummaryText(const std::string& path, const CsvReadSummary& summary) {
  // The other members describe the first conversion and have a meaning only when there was one, so
  // the count is tested before they are read.
  if (summary.convertedNumbers == 0) return {};
  return path + ": " + std::to_string(summary.convertedNumbers) +
         " numbers read without their thousands separators (the first on line " +
         std::to_string(summary.firstConvertedLine) + ": \"" + summary.firstConverted + "\" as " +
         summary.firstConvertedTo + ")";
}

}  // namespace ks
