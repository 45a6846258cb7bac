#pragma once
// What a freshly cleared register holds: the device tables it keeps, with
// their sizes, and the record texts it starts with.

#include <string>
#include <vector>

namespace ks {

struct DeviceTableShape {
  int table;    // device table number: 0, 3, 9, 10, 6, 2, 5, 8
  int records;  // records 1 to this
};

// The eight device tables of the catalogue, in page order.
const std::vector<DeviceTableShape>& registerTableShapes();

// Record `record` of `table` after a clear: the clear's default records for
// the grid tables, plausible settings for the parameter tables (whose register
// number is `ecr`). Windows-1251 bytes. Throws std::out_of_range when the
// table or record does not exist.
std::string freshRecordText(int table, int record, int ecr);

}  // namespace ks
