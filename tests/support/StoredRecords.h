#pragma once
// The records a simulator keeps in its state folder (format: sim/StateFile.h).

#include <map>
#include <string>

namespace ks {

// Record number -> record text (Windows-1251 bytes) of device table `table`
// in state folder `dir`; the last line of a record wins. Throws
// std::runtime_error when the file is missing or wrong, or the table unknown.
std::map<int, std::string> readStoredRecords(const std::string& dir, int table);

}  // namespace ks
