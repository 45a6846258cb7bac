#pragma once
// The check made before a write sends anything: every record of the range
// must encode (a price or quantity cell must be a number), fit in one write
// request and in the register's read reply, and no field may hold a byte the
// register must not be sent. A write that would stop half-way on a bad row would leave the
// register with half a table, so the whole range is checked first.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "transfer/CodingInterval.h"
#include "workspace/TableWorkspace.h"

namespace ks {

struct RecordEncodingProblem {
  enum class Kind {
    NotANumber,         // the cell of `field` is not empty and not a number
    TooLong,            // the record text does not fit in a write request
    TooLongForReadBack, // the register's read reply could not hold it
    Unsendable,         // `field` holds `byte`, which isSendableByte refuses
    BadParameter,       // a parameter box that is not a number or not one of its values (`allowed`)
    EmptyParameter,     // a parameter box left empty (`allowed`: its values)
  };
  Kind kind = Kind::NotANumber;
  int page = 0;
  int row = 0;         // grid row; 1 on a parameter page
  int field = 0;       // the column or box (1 and up); 0 for the whole record
  std::string text;    // the text of that column or box (Windows-1251)
  unsigned char byte = 0;  // Unsendable: the byte
  std::string allowed;     // BadParameter, EmptyParameter: the box's values, "0 - 250"
  bool operator==(const RecordEncodingProblem&) const = default;
};

// The record text of grid row `row` of page `page` written as device record
// `record`, or why it cannot be written.
std::variant<std::string, RecordEncodingProblem> encodeGridRow(const TableWorkspace& workspace, int page, int row,
                                                               int record);

// The record text of parameter page `page` (5 to 7), or why it cannot be
// written as record 1.
std::variant<std::string, RecordEncodingProblem> encodeParameterPage(const TableWorkspace& workspace, int page);

// The first row of `range` on grid page `page` whose record cannot be
// written as device record range.deviceRecordOf(row), or nullopt when all can.
std::optional<RecordEncodingProblem> findUnencodableRecord(const TableWorkspace& workspace, int page,
                                                           const TransferRange& range);

// Every row of `range` whose record cannot be written, in row order: the
// first `limit` of them, and how many there are in all.
struct EncodingProblems {
  std::vector<RecordEncodingProblem> listed;
  int total = 0;
};
EncodingProblems findUnencodableRecords(const TableWorkspace& workspace, int page, const TransferRange& range,
                                        size_t limit);

// The same for parameter page `page` (5 to 7), written as record 1: the
// first box that breaks the box rule (codec/ParameterRule.h), or else why
// the record cannot be encoded.
std::optional<RecordEncodingProblem> findUnencodableParameters(const TableWorkspace& workspace, int page);

// Every box of parameter page `page` that breaks the box rule, in box order,
// or else the one reason the record cannot be encoded; empty when it can be
// written.
std::vector<RecordEncodingProblem> findParameterProblems(const TableWorkspace& workspace, int page);

}  // namespace ks
