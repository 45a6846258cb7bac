/*
 * Pairs each row of a range with its device record and lists, field by field, where the file's
 * record and the register's differ. The file's side is encoded by sentFields as for a write, so
 * formatting that encoding removes is no difference. The register's side comes from a second
 * workspace or from the remembered copy. A record whose register side is not known is reported
 * whole by unknownRecord.
 */
#include "transfer/TableDifference.h"

#include <algorithm>

#include "codec/RecordDecoding.h"
#include "transfer/WriteRangeCheck.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

// Fields count from 1. Grid headings are indexed with the number itself, so heading 0 is never
// used, while boxes are indexed one lower. A field past the end gets an empty name, which happens
// when a record holds more fields than the table names.
std::string fieldName(int page, int field) {
  const TableInfo& table = tableInfo(page);
  if (isGridPage(page)) return size_t(field) < table.headings.size() ? table.headings[size_t(field)] : "";
  if (size_t(field) > table.boxes.size()) return "";
  // A box's label ends in ":", which the lines that name it add themselves.
  std::string label = table.boxes[size_t(field - 1)].label;
  // The empty test must come first, as back() on an empty string is undefined.
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

// The record as a write would send it; a row the register gave that cannot
// be sent is taken field by field as it was read.
std::vector<std::string> sentFields(const TableWorkspace& workspace, int page, int row, int record) {
  auto encoded = isGridPage(page) ? encodeGridRow(workspace, page, row, record) : encodeParameterPage(workspace, page);
  // The encoded text is split again, so the fields compared are those left after encoding, not
  // those typed in the grid.
  if (const auto* text = std::get_if<std::string>(&encoded)) return recordFields(*text);
  return workspace.record(page, row);
}

// Runs to the longer of the two records. With held {A, 5} and wanted {A, 6, 0}, field 1 is
// skipped, field 2 is listed as 5 against 6, and field 3 as empty against 0 with registerMissing
// set.
std::vector<FieldDifference> fieldDifferences(int page, const std::vector<std::string>& held,
                                              const std::vector<std::string>& wanted) {
  std::vector<FieldDifference> fields;
  for (size_t k = 0; k < std::max(held.size(), wanted.size()); ++k) {
    if (k < held.size() && k < wanted.size() && held[k] == wanted[k]) continue;
    fields.push_back({int(k) + 1, fieldName(page, int(k) + 1), k < held.size() ? held[k] : "",
                      k < wanted.size() ? wanted[k] : "", k >= held.size()});
  }
  return fields;
}

// A record of the register of which nothing is known: every field of the
// file's record, against nothing.
RecordDifference unknownRecord(const TableWorkspace& fileSide, int page, int row, int record) {
  RecordDifference unknown{record, row, true, fieldDifferences(page, {}, sentFields(fileSide, page, row, record))};
  // Comparing with an empty record marks every field as missing. The mark is taken back because it
  // means a short record was seen, and here none was.
  for (FieldDifference& field : unknown.fields) field.registerMissing = false;
  return unknown;
}

TransferRange recordsOf(int page, const TransferRange& range) {
  return isGridPage(page) ? range : TransferRange{1, 1, 1};
}

}  // namespace

std::vector<RecordDifference> tableDifferences(const TableWorkspace& registerSide, const TableWorkspace& fileSide,
                                               int page, const TransferRange& range, const std::vector<int>& notRead) {
  const TransferRange records = recordsOf(page, range);
  std::vector<RecordDifference> differences;
  for (int row = records.firstRow; row <= records.lastRow; ++row) {
    const int record = records.deviceRecordOf(row);
    // notRead holds device records, not rows; the two differ when a coding interval starts at
    // another record than its row.
    if (std::find(notRead.begin(), notRead.end(), record) != notRead.end()) {
      differences.push_back(unknownRecord(fileSide, page, row, record));
      continue;
    }
    auto fields = fieldDifferences(page, sentFields(registerSide, page, row, record),
                                   sentFields(fileSide, page, row, record));
    // Equal records leave no entry, so an empty result means that the range matches.
    if (!fields.empty()) differences.push_back({record, row, false, std::move(fields)});
  }
  return differences;
}

std::vector<RecordDifference> rememberedDifferences(const RegisterCopy& copy, const TableWorkspace& fileSide, int page,
                                                    const TransferRange& range) {
  const TransferRange records = recordsOf(page, range);
  std::vector<RecordDifference> differences;
  for (int row = records.firstRow; row <= records.lastRow; ++row) {
    const int record = records.deviceRecordOf(row);
    // A null pointer means that the copy does not hold this record, which is different from
    // holding an empty one.
    const std::string* held = copy.find(page, record);
    if (!held) {
      differences.push_back(unknownRecord(fileSide, page, row, record));
      continue;
    }
    auto encoded = encodeGridRow(fileSide, page, row, record);
    const auto* text = std::get_if<std::string>(&encoded);
    // The whole encoded text decides, through the copy's own test, and not the split fields. A
    // record that fails it is listed without checking that its field list has entries.
    if (text && copy.holds(page, record, *text)) continue;
    differences.push_back({record, row, false, fieldDifferences(page, recordFields(*held), sentFields(fileSide, page, row, record))});
  }
  return differences;
}

}  // namespace ks
