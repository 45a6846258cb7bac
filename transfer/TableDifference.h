#pragma once
// A table file against what the register holds (as read, or as remembered),
// record by record, compared
// as the bytes a write would send: "12.5" in the file and "12.50" in the
// register are the same record, while a name longer than its field differs
// only if its first characters do.

#include <string>
#include <vector>

#include "transfer/CodingInterval.h"
#include "transfer/RegisterCopy.h"
#include "workspace/TableWorkspace.h"

namespace ks {

struct FieldDifference {
  int field = 0;              // from 1, in record order
  std::string name;           // the column heading or box label (UTF-8); empty for a field without one
  std::string registerValue;  // as a write would send it (Windows-1251)
  std::string fileValue;
  // The register's record, a short one, has no such field (registerValue is
  // empty then).
  bool registerMissing = false;
  bool operator==(const FieldDifference&) const = default;
};

struct RecordDifference {
  int record = 0;  // device record
  int row = 0;     // the row of the file (1 on a parameter page)
  // Nothing is known of the register's record: it could not be read, or it
  // is not remembered. `fields` then lists every field of the file's record;
  // their register values are empty and say nothing.
  bool unknown = false;
  std::vector<FieldDifference> fields;
  bool operator==(const RecordDifference&) const = default;
};

// The records of `range` (a grid page; on a parameter page its one record)
// in which `registerSide`, read from the register, and `fileSide` differ,
// in record order. Records in `notRead` are listed as unknown.
// The file's rows must encode (the write check has passed); a register row
// that does not is compared field by field as it was read.
std::vector<RecordDifference> tableDifferences(const TableWorkspace& registerSide, const TableWorkspace& fileSide,
                                               int page, const TransferRange& range, const std::vector<int>& notRead);

// The same against the remembered copy `copy` of the register instead of a
// read: the records it does not hold are listed as unknown, and a record
// counts as the same exactly when a write of only the changed records would
// leave it out.
std::vector<RecordDifference> rememberedDifferences(const RegisterCopy& copy, const TableWorkspace& fileSide, int page,
                                                    const TransferRange& range);

}  // namespace ks
