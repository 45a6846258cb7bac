#include "cli/FileReport.h"

#include "workspace/Catalogue.h"

namespace ks {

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
      return path + ": line 1 starts with " +
             (result.foreign == ForeignStart::ByteOrderMark ? "a UTF-8 byte-order mark" : "CSV column headings") +
             ": it is not a table file (a CSV file must be named *.csv; ks740ctl convert makes a table file of it)";
    case LoadResult::Status::BadFormat:
      return path + ": record " + std::to_string(result.record) + " has fewer than " + std::to_string(table.fields) +
             " fields";
  }
  return {};
}

std::string saveFailureText(const std::string& path, const SaveResult& result) {
  switch (result.status) {
    case SaveResult::Status::Ok:
      break;
    case SaveResult::Status::CannotOpen:
      return "cannot create " + path + ": " + result.systemError;
    case SaveResult::Status::WriteFailed:
      return "cannot write " + path + ": " + result.systemError + " (any previous file of that name is unchanged)";
    case SaveResult::Status::NotStorable:
      if (result.field == 0)
        return "not saved to " + path + ": record " + std::to_string(result.record) +
               " makes a line longer than a table file can hold";
      return "not saved to " + path + ": record " + std::to_string(result.record) + ", field " +
             std::to_string(result.field) + " holds \";\" or a line break, which a table file cannot hold";
  }
  return {};
}

namespace {

std::string csvProblemText(int page, const CsvProblem& problem) {
  using Kind = CsvProblem::Kind;
  const bool named = problem.column > 0 && problem.column <= tableInfo(page).fields + 1;
  const std::string where =
      "line " + std::to_string(problem.line) +
      (named ? ", column " + csvHeading(page, problem.column)
             : problem.column > 0 ? ", column " + std::to_string(problem.column) : "");
  const std::string quoted = "\"" + problem.text + "\"";
  switch (problem.kind) {
    case Kind::None: break;
    case Kind::NoHeadings: {
      std::string headings;
      for (int column = 1; column <= tableInfo(page).fields + 1; ++column)
        headings += (column > 1 ? ";" : "") + csvHeading(page, column);
      return "the first line is not the headings of the " + std::string(tableInfo(page).name) + " table (" +
             headings + "); is it another table's file?";
    }
    case Kind::BadQuotes: return where + ": a quoted field is not closed, or text follows its closing quote";
    case Kind::BadRowNumber:
      return where + ": " + quoted + " is not a row number from 1 to " + std::to_string(tableInfo(page).records);
    case Kind::RepeatedRow:
      return where + ": row " + problem.text + " is already on line " + std::to_string(problem.earlierLine);
    case Kind::ExtraField: return where + ": the table has no such column (" + quoted + ")";
    case Kind::ControlCharacter: return where + ": a line break, tab or other control character in the text";
    case Kind::Semicolon: return where + ": \";\" in the text (it separates the fields of a record)";
    case Kind::NotInCodePage: return where + ": " + quoted + " cannot be written in Windows-1251";
    case Kind::NotANumber: return where + ": " + quoted + " is not a number";
  }
  return where;
}

}  // namespace

std::string csvLoadFailureText(const std::string& path, int page, const CsvLoadResult& result) {
  switch (result.status) {
    case CsvLoadResult::Status::Ok: break;
    case CsvLoadResult::Status::CannotOpen: return "cannot open " + path + ": " + result.systemError;
    case CsvLoadResult::Status::Refused: return path + ": " + csvProblemText(page, result.problem);
  }
  return {};
}

}  // namespace ks
