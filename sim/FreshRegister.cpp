#include "sim/FreshRegister.h"

#include <stdexcept>

#include "codec/DefaultRecords.h"
#include "workspace/Catalogue.h"

namespace ks {

const std::vector<DeviceTableShape>& registerTableShapes() {
  static const std::vector<DeviceTableShape> shapes = [] {
    std::vector<DeviceTableShape> list;
    for (int page = 0; page < kPageCount; ++page)
      list.push_back({tableInfo(page).deviceTable, tableInfo(page).records});
    return list;
  }();
  return shapes;
}

namespace {

int pageOfTable(int table) {
  for (int page = 0; page < kPageCount; ++page)
    if (tableInfo(page).deviceTable == table) return page;
  throw std::out_of_range("no such device table");
}

// Parameter records with the field counts of the record layouts (10, 8, 11):
// normal mode, drawer for all receipts, 19200 bit/s to the PC; two advertising
// lines, one copy; medium contrast, brightness 4, the eleventh field empty.
std::string freshParameterRecord(int table, int ecr) {
  switch (table) {
    case 2: return std::to_string(ecr) + ";0;1;50;0;0;0;0;3;0;";
    case 5: return "0;0;2;1;0;0;1;0;";
    default: return "0;0;2;1;0;0;0;1;0;4;;";
  }
}

}  // namespace

std::string freshRecordText(int table, int record, int ecr) {
  const int page = pageOfTable(table);
  if (record < 1 || record > tableInfo(page).records) throw std::out_of_range("no such record");
  if (isGridPage(page)) {
    static const OperatorPasswords passwords = initialOperatorPasswords();
    return defaultRecordText(page, record, passwords);
  }
  return freshParameterRecord(table, ecr);
}

}  // namespace ks
