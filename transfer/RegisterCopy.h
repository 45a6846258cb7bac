#pragma once
// What the register holds as far as this program knows it: for each grid
// page, the record text of each device record as the register sent it in a
// read reply (the header fields left out) or acknowledged it in a write, byte
// for byte. A write of only the changed records leaves out a row whose record
// text equals its copy exactly (see transfer/ChangedRecords.h); a record
// with no copy is one about which nothing is known.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "transfer/CodingInterval.h"
#include "workspace/Catalogue.h"
#include "workspace/TableWorkspace.h"

namespace ks {

class RegisterCopy {
 public:
  // The copy of device record `record` of grid page `page`, or nullptr.
  const std::string* find(int page, int record) const;
  // Whether the copy of that record is `text`, a record text as a write
  // sends it: the one rule of what a write of only the changed records
  // leaves out.
  bool holds(int page, int record, const std::string& text) const;
  void set(int page, int record, std::string text);
  // The register holds something, but not what any write would send: the
  // record counts as changed until it is read or written.
  void setDiffering(int page, int record);
  void forget(int page, int record);
  // Forgets everything (another register, or none).
  void forgetAll();

  // The copy a table file stands for, the file being in the row layout of
  // the write it is compared with (a read with the same range makes it):
  // row r of `rows` in `file` is what device record rows.deviceRecordOf(r)
  // holds. The register's bytes are not known, so only a row whose encoding
  // loses nothing (codec/FieldLoss.h) gives its record text; any other row
  // counts as differing.
  static RegisterCopy ofTable(const TableWorkspace& file, int page, const TransferRange& rows);
  // The same for the whole table: row r as device record r.
  static RegisterCopy ofTable(const TableWorkspace& file, int page);

 private:
  std::optional<std::string>* slot(int page, int record);
  std::array<std::vector<std::optional<std::string>>, kFirstParameterPage> pages_;
};

}  // namespace ks
