#include "files/TableFileReader.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <optional>
#include <vector>

#include "files/FileBytes.h"
#include "files/LineReader.h"
#include "files/TableFileFormat.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

// With errno at 0 there is no system reason to give, and strerror would return its text for
// success.
std::string errorText(int error) { return error != 0 ? std::strerror(error) : "cannot be read"; }

LoadResult failure(LoadResult::Status status, int record, std::string firstChar = {}, std::string systemError = {}) {
  return {status, record, std::move(firstChar), std::move(systemError)};
}

// Reads the line of `record`; a failure result when there is none.
std::optional<LoadResult> readRecordLine(LineReader& reader, std::string& line, int record) {
  switch (reader.next(line)) {
    case LineReader::Status::Line: return std::nullopt;
    case LineReader::Status::EmptyLine:
    case LineReader::Status::End: return failure(LoadResult::Status::CutShort, record);
    case LineReader::Status::Failed: break;
  }
  return failure(LoadResult::Status::BadFormat, record, {}, errorText(errno));
}

// Record 1 as it stands in the file and as a save would write it back (a
// field cut at a line end could otherwise make the saved line start so).
std::optional<LoadResult> foreignFirstLine(int record, std::string_view line, const TableData& staging) {
  if (record != 1) return std::nullopt;
  ForeignStart foreign = foreignStart(line);
  if (foreign == ForeignStart::None) foreign = foreignStart(composeLine(staging.record(1), false));
  if (foreign == ForeignStart::None) return std::nullopt;
  LoadResult result = failure(LoadResult::Status::NotATableFile, 1);
  result.foreign = foreign;
  return result;
}

LoadResult readGrid(LineReader& reader, int page, TableData& staging, const std::function<void(int)>& progress) {
  std::string line;
  for (int r = 1; r <= staging.records(); ++r) {
    if (auto failed = readRecordLine(reader, line, r)) return *failed;
    GridLineSplit split = splitGridLine(line, staging.fields());
    for (size_t i = 0; i < split.fields.size(); ++i) staging.setText(r, int(i) + 1, std::move(split.fields[i]));
    if (auto foreign = foreignFirstLine(r, line, staging)) return *foreign;
    if (!split.complete)
      return failure(LoadResult::Status::BadFormat, r, line.front() == ';' ? std::string() : line.substr(0, 1));
    if (holdsMoreFields(page, line)) return failure(LoadResult::Status::ExtraFields, r);
    if (progress) progress(r);
  }
  return {};
}

// After the last record only empty lines may follow, and the end-of-file mark
// (0x1A) DOS editors leave; the first line that is not is named by its number.
LoadResult readPastTheTable(LineReader& reader, int lastRecord) {
  std::string line;
  for (int number = lastRecord + 1;; ++number) {
    switch (reader.next(line)) {
      case LineReader::Status::End: return {};
      case LineReader::Status::EmptyLine: continue;
      case LineReader::Status::Failed: return failure(LoadResult::Status::BadFormat, number, {}, errorText(errno));
      case LineReader::Status::Line:
        if (!isEmptyLine(line) && line != "\x1A") return failure(LoadResult::Status::ExtraLines, number);
    }
  }
}

LoadResult readParameters(LineReader& reader, int page, TableData& staging, const std::function<void(int)>& progress) {
  std::string line;
  if (auto failed = readRecordLine(reader, line, 1)) return *failed;
  std::vector<std::string> values = splitParameterLine(line, staging.fields());
  const int found = int(values.size());
  for (size_t i = 0; i < values.size(); ++i) staging.setText(1, int(i) + 1, std::move(values[i]));
  if (auto foreign = foreignFirstLine(1, line, staging)) return *foreign;
  if (holdsMoreFields(page, line)) return failure(LoadResult::Status::ExtraFields, 1);
  if (progress) progress(1);
  LoadResult read;
  read.values = found;
  return read;
}

}  // namespace

LoadResult loadTableFile(const std::filesystem::path& path, int page, TableWorkspace& workspace,
                         const std::function<void(int record)>& progress) {
  const TableInfo& info = tableInfo(page);
  FileBytes file = readFileBytes(path);
  if (file.status == FileBytes::Status::CannotOpen)
    return failure(LoadResult::Status::CannotOpen, 0, {}, std::move(file.systemError));
  if (file.status == FileBytes::Status::TooLarge) return failure(LoadResult::Status::TooLarge, 0);
  // A CSV file under a table file's name is named as such, before its
  // encoding is judged.
  if (foreignStart(std::string_view(file.bytes).substr(0, file.bytes.find('\n'))) == ForeignStart::CsvHeadings) {
    LoadResult result = failure(LoadResult::Status::NotATableFile, 1);
    result.foreign = ForeignStart::CsvHeadings;
    return result;
  }
  if (const TextEncoding encoding = guessTextEncoding(file.bytes); encoding != TextEncoding::Cp1251) {
    LoadResult wrong = failure(LoadResult::Status::WrongEncoding, 0);
    wrong.encoding = encoding;
    return wrong;
  }

  try {
    std::istringstream in(std::move(file.bytes));
    LineReader reader(in);
    // A complete grid load sets every field, so its staging table can start
    // empty; boxes without a value keep their text, so parameters start as is.
    const bool grid = info.kind == TableKind::Grid;
    TableData staging = grid ? workspace.emptyTable(page) : workspace.table(page);
    LoadResult result = grid ? readGrid(reader, page, staging, progress) : readParameters(reader, page, staging, progress);
    if (result.status == LoadResult::Status::Ok) {
      const int values = result.values;
      result = readPastTheTable(reader, staging.records());
      result.values = values;
    }
    if (result.status == LoadResult::Status::Ok) {
      workspace.replaceTable(page, std::move(staging));
      // Every row of a loaded table is the file's, empty ones included.
      workspace.markKnown(page);
    }
    return result;
  } catch (const std::exception& e) {
    return failure(LoadResult::Status::BadFormat, 0, {}, e.what());
  }
}

}  // namespace ks
