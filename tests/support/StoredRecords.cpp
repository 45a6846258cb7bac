/*
 * Looks up how many records the table holds, reads its state file whole and leaves the parsing to
 * parseStateFile.
 */
#include "tests/support/StoredRecords.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sim/FreshRegister.h"
#include "sim/StateFile.h"

namespace ks {

std::map<int, std::string> readStoredRecords(const std::string& dir, int table) {
  int records = 0;
  for (const DeviceTableShape& shape : registerTableShapes())
    if (shape.table == table) records = shape.records;
  // Zero doubles as the mark for a table that registerTableShapes() does not list.
  if (records == 0) throw std::runtime_error("the register has no table " + std::to_string(table));
  const std::string path = dir + "/" + stateFileName(table);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  content << in.rdbuf();
  try {
    return parseStateFile(content.str(), table, records);
  } catch (const std::runtime_error& e) {
    // Puts the path in front, so that a failing test names the file.
    throw std::runtime_error(path + ", " + e.what());
  }
}

}  // namespace ks
