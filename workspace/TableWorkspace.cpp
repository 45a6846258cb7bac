/*
 * Holds the current texts of each page beside a kept copy, with a running count of the cells where
 * the two differ, so that asking whether a page changed needs no scan. Edits and whole-table loads
 * alter the current texts, and marking as unchanged brings the kept copy up to them; each of these
 * hands its new count to setDiffering. Separate flags per record say whether the kept texts are
 * known, which a comparison alone cannot tell.
 */
#include "workspace/TableWorkspace.h"

#include <stdexcept>

namespace ks {

TableData::TableData(int records, int fields)
    : records_(records), fields_(fields), texts_(size_t(records) * size_t(fields)) {}

// Without the range check a field one too high would land in the next record. With 3 fields,
// record 2, field 1 gives 1 * 3 + 0 = 3.
size_t TableData::index(int record, int field) const {
  if (record < 1 || record > records_ || field < 1 || field > fields_)
    throw std::out_of_range("record or field outside the table");
  return size_t(record - 1) * size_t(fields_) + size_t(field - 1);
}

const std::string& TableData::text(int record, int field) const { return texts_[index(record, field)]; }

void TableData::setText(int record, int field, std::string text) { texts_[index(record, field)] = std::move(text); }

std::vector<std::string> TableData::record(int record) const {
  const size_t first = index(record, 1);
  return {texts_.begin() + long(first), texts_.begin() + long(first) + fields_};
}

TableWorkspace::TableWorkspace() {
  for (int page = 0; page < kPageCount; ++page) {
    tables_[size_t(page)] = kept_[size_t(page)] = emptyTable(page);
    // One entry more than there are records, so a record number is the index itself and entry 0
    // stays unused.
    keptKnown_[size_t(page)].assign(size_t(tableInfo(page).records) + 1, false);
    loadedFileLabels_[size_t(page)] = "   ";
  }
}

const TableData& TableWorkspace::table(int page) const {
  tableInfo(page);  // bounds check
  return tables_[size_t(page)];
}

TableData TableWorkspace::emptyTable(int page) const {
  const TableInfo& info = tableInfo(page);
  return TableData(info.records, info.fields);
}

const std::string& TableWorkspace::text(int page, int record, int field) const {
  return table(page).text(record, field);
}

void TableWorkspace::setText(int page, int record, int field, std::string text) {
  tableInfo(page);
  TableData& table = tables_[size_t(page)];
  const std::string& kept = kept_[size_t(page)].text(record, field);
  // Both comparisons come before the move, which replaces the old text and empties the new one.
  // Putting a changed cell back to its kept text gives before 1 and after 0, so the count drops by
  // one.
  const int before = table.text(record, field) != kept;
  const int after = text != kept;
  table.setText(record, field, std::move(text));
  // Runs before the count is updated: isChanged still gives the old answer inside the observer.
  if (onChanged) onChanged(page, record);
  setDiffering(page, differing_[size_t(page)] - before + after);
}

void TableWorkspace::replaceTable(int page, TableData data) {
  const TableInfo& info = tableInfo(page);
  // Checked before anything is stored, so a table of the wrong shape leaves the page as it was.
  if (data.records() != info.records || data.fields() != info.fields)
    throw std::invalid_argument("table shape differs from the catalogue");
  tables_[size_t(page)] = std::move(data);
  if (onChanged) onChanged(page, 0);
  const TableData& kept = kept_[size_t(page)];
  int differing = 0;
  for (int record = 1; record <= info.records; ++record)
    for (int field = 1; field <= info.fields; ++field)
      differing += tables_[size_t(page)].text(record, field) != kept.text(record, field);
  setDiffering(page, differing);
}

bool TableWorkspace::isChanged(int page) const {
  tableInfo(page);
  return differing_[size_t(page)] > 0;
}

bool TableWorkspace::isRecordChanged(int page, int record) const {
  const TableData& table = this->table(page);
  const TableData& kept = kept_[size_t(page)];
  for (int field = 1; field <= table.fields(); ++field)
    if (table.text(record, field) != kept.text(record, field)) return true;
  return false;
}

void TableWorkspace::markUnchanged(int page) {
  // A record edited before a save stays the operator's; one never touched
  // stays unknown, saved or not.
  for (int record = 1; record <= tableInfo(page).records; ++record)
    if (isRecordChanged(page, record)) keptKnown_[size_t(page)][size_t(record)] = true;
  // Must follow the loop, since this copy wipes out the differences that show which records were
  // edited.
  kept_[size_t(page)] = tables_[size_t(page)];
  setDiffering(page, 0);
}

void TableWorkspace::markRecordUnchanged(int page, int record) {
  const TableData& table = this->table(page);
  TableData& kept = kept_[size_t(page)];
  int differing = differing_[size_t(page)];
  for (int field = 1; field <= table.fields(); ++field) {
    if (table.text(record, field) == kept.text(record, field)) continue;
    kept.setText(record, field, table.text(record, field));
    --differing;
  }
  // Set even when no text differed: a record read as empty is known to be empty.
  keptKnown_[size_t(page)][size_t(record)] = true;
  setDiffering(page, differing);
}

bool TableWorkspace::isRecordKnown(int page, int record) const {
  // The comparison goes first and throws for record 0, whose flag entry exists but belongs to no
  // record.
  return isRecordChanged(page, record) || keptKnown_[size_t(page)].at(size_t(record));
}

void TableWorkspace::markKnown(int page) {
  tableInfo(page);
  keptKnown_[size_t(page)].assign(keptKnown_[size_t(page)].size(), true);
}

void TableWorkspace::setDiffering(int page, int count) {
  int& differing = differing_[size_t(page)];
  const bool wasChanged = differing > 0;
  differing = count;
  // Going from 2 to 1 is silent, from 1 to 0 is reported, with the new count already stored for
  // the observer to see.
  if (wasChanged != (count > 0) && onChangedStateChanged) onChangedStateChanged(page);
}

const std::string& TableWorkspace::loadedFileLabel(int page) const {
  tableInfo(page);
  return loadedFileLabels_[size_t(page)];
}

void TableWorkspace::setLoadedFileLabel(int page, std::string path) {
  tableInfo(page);
  loadedFileLabels_[size_t(page)] = std::move(path);
}

}  // namespace ks
