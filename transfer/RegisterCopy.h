#pragma once
// What the register holds as far as this program knows it: for each grid
// page, the record text last read from or written to each device record. A
// write of only the changed records sends the rows whose record text differs
// from this copy; a record with no copy counts as changed. Texts are compared
// as encoded for the register, so "12.5" and "12.50" are the same record.

#include <array>
#include <optional>
#include <string>
#include <vector>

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
  void forget(int page, int record);
  // Forgets everything (another register, or none).
  void forgetAll();

  // The copy a table file stands for: row r of grid page `page` of `file`
  // as device record r. Rows that cannot be encoded have no copy.
  static RegisterCopy ofTable(const TableWorkspace& file, int page);

 private:
  std::optional<std::string>* slot(int page, int record);
  std::array<std::vector<std::optional<std::string>>, kFirstParameterPage> pages_;
};

}  // namespace ks
