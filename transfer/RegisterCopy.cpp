/*
 * Keeps record texts in one vector per grid page, indexed by record number minus one. An empty
 * optional means nothing is known; an empty string means the record is known to differ. set() goes
 * through slot(), which sizes a page's vector on first use, while find() never allocates.
 */
#include "transfer/RegisterCopy.h"

#include "codec/FieldLoss.h"

namespace ks {

std::optional<std::string>* RegisterCopy::slot(int page, int record) {
  if (!isGridPage(page) || record < 1 || record > tableInfo(page).records) return nullptr;
  auto& records = pages_[size_t(page)];
  if (records.empty()) records.resize(size_t(tableInfo(page).records));
  return &records[size_t(record - 1)];
}

const std::string* RegisterCopy::find(int page, int record) const {
  if (!isGridPage(page) || record < 1) return nullptr;
  const auto& records = pages_[size_t(page)];
  // The size test also covers a page on which nothing was ever set, whose vector is still empty.
  if (size_t(record) > records.size() || !records[size_t(record - 1)]) return nullptr;
  return &*records[size_t(record - 1)];
}

bool RegisterCopy::holds(int page, int record, const std::string& text) const {
  const std::string* held = find(page, record);
  return held && *held == text;
}

void RegisterCopy::set(int page, int record, std::string text) {
  // A page or record out of range gives no slot, and the text is dropped silently.
  if (auto* kept = slot(page, record)) *kept = std::move(text);
}

// Every record text a write sends ends with ";", so an empty copy never
// equals one.
void RegisterCopy::setDiffering(int page, int record) { set(page, record, std::string()); }

void RegisterCopy::forget(int page, int record) {
  if (!isGridPage(page) || record < 1) return;
  auto& records = pages_[size_t(page)];
  if (size_t(record) <= records.size()) records[size_t(record - 1)].reset();
}

void RegisterCopy::forgetAll() {
  for (auto& records : pages_) records.clear();
}

RegisterCopy RegisterCopy::ofTable(const TableWorkspace& file, int page, const TransferRange& rows) {
  RegisterCopy copy;
  for (int row = rows.firstRow; row <= rows.lastRow; ++row) {
    // The copy is keyed by device record, not by file row, because a range may place its rows
    // elsewhere in the register.
    const int record = rows.deviceRecordOf(row);
    if (auto text = losslessGridRecordText(page, file.record(page, row)))
      copy.set(page, record, std::move(*text));
    else
      copy.setDiffering(page, record);
  }
  return copy;
}

RegisterCopy RegisterCopy::ofTable(const TableWorkspace& file, int page) {
  return ofTable(file, page, wholeTableRange(page));
}

}  // namespace ks
