/*
 * Turns workspace rows and parameter pages into the record texts that a write sends, and describes
 * whatever cannot be sent by page, row and field. The checks made before a write and the sending
 * itself go through the same two encoding functions, so a row passes the check by the same rules
 * that apply when it is sent. The workspace is only read, and the find functions discard the
 * encoded texts.
 */
#include "transfer/WriteRangeCheck.h"

#include "codec/ParameterRule.h"
#include "codec/RecordEncoding.h"

namespace ks {
namespace {

RecordEncodingProblem problemOf(const EncodeError& error, const TableWorkspace& workspace, int page, int row) {
  RecordEncodingProblem problem;
  problem.page = page;
  problem.row = row;
  switch (error.kind) {
    case EncodeError::Kind::NotANumber: problem.kind = RecordEncodingProblem::Kind::NotANumber; break;
    case EncodeError::Kind::TooLongForRequest: problem.kind = RecordEncodingProblem::Kind::TooLong; break;
    case EncodeError::Kind::TooLongForReadBack:
      problem.kind = RecordEncodingProblem::Kind::TooLongForReadBack;
      break;
    case EncodeError::Kind::UnsendableCharacter: problem.kind = RecordEncodingProblem::Kind::Unsendable; break;
  }
  problem.field = error.field;
  problem.byte = error.byte;
  // Fields count from 1; an error of the whole record has field 0 and no single value to quote, so
  // the text stays unset.
  if (error.field > 0) problem.text = workspace.text(page, row, error.field);
  return problem;
}

}  // namespace

// Two steps can fail: encoding the fields, then fitting the request. The second takes the device
// record, which may differ from the grid row, so callers must pass the number the row will really
// be written to.
std::variant<std::string, RecordEncodingProblem> encodeGridRow(const TableWorkspace& workspace, int page, int row,
                                                               int record) {
  EncodedRecord encoded = gridRecordText(page, workspace.record(page, row));
  if (encoded.error) return problemOf(*encoded.error, workspace, page, row);
  if (auto error = checkWriteRequestFits(tableInfo(page).deviceTable, record, encoded.text))
    return problemOf(*error, workspace, page, row);
  // The text is a member of a local object, so a plain return would copy it; the move avoids that.
  return std::move(encoded.text);
}

std::variant<std::string, RecordEncodingProblem> encodeParameterPage(const TableWorkspace& workspace, int page) {
  EncodedRecord encoded = parameterRecord(page, workspace.record(page, 1));
  if (encoded.error) return problemOf(*encoded.error, workspace, page, 1);
  if (auto error = checkWriteRequestFits(tableInfo(page).deviceTable, 1, encoded.text))
    return problemOf(*error, workspace, page, 1);
  return std::move(encoded.text);
}

// Stops at the first bad row. A range whose last row is below its first has nothing to check and
// yields no problem.
std::optional<RecordEncodingProblem> findUnencodableRecord(const TableWorkspace& workspace, int page,
                                                           const TransferRange& range) {
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    auto encoded = encodeGridRow(workspace, page, row, range.deviceRecordOf(row));
    if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) return *problem;
  }
  return std::nullopt;
}

// Counting goes on past the limit: with a limit of 2 and bad rows 3, 7 and 9, rows 3 and 7 are
// listed and the total is 3. A row adds at most one problem. The limit must be at least 1, since
// writeGrid takes the first listed entry whenever the total is above zero.
EncodingProblems findUnencodableRecords(const TableWorkspace& workspace, int page, const TransferRange& range,
                                        size_t limit) {
  EncodingProblems problems;
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    auto encoded = encodeGridRow(workspace, page, row, range.deviceRecordOf(row));
    if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) {
      ++problems.total;
      if (problems.listed.size() < limit) problems.listed.push_back(std::move(*problem));
    }
  }
  return problems;
}

std::vector<RecordEncodingProblem> findParameterProblems(const TableWorkspace& workspace, int page) {
  std::vector<RecordEncodingProblem> problems;
  for (int field = 1; field <= tableInfo(page).fields; ++field) {
    const std::string& text = workspace.text(page, 1, field);
    if (auto bad = checkParameterBox(page, field, text)) {
      RecordEncodingProblem problem;
      problem.kind = bad->kind == ParameterProblem::Kind::Empty ? RecordEncodingProblem::Kind::EmptyParameter
                                                                : RecordEncodingProblem::Kind::BadParameter;
      problem.page = page;
      problem.row = 1;
      problem.field = field;
      problem.text = text;
      problem.allowed = bad->allowed;
      problems.push_back(std::move(problem));
    }
  }
  // The page is encoded as a whole only once each box has passed its own rule; this finds what no
  // single box shows, such as a record too long for the request, and adds at most one entry.
  if (!problems.empty()) return problems;
  auto encoded = encodeParameterPage(workspace, page);
  if (auto* problem = std::get_if<RecordEncodingProblem>(&encoded)) problems.push_back(std::move(*problem));
  return problems;
}

std::optional<RecordEncodingProblem> findUnencodableParameters(const TableWorkspace& workspace, int page) {
  std::vector<RecordEncodingProblem> problems = findParameterProblems(workspace, page);
  if (problems.empty()) return std::nullopt;
  return std::move(problems.front());
}

}  // namespace ks
