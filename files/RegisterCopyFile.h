#pragma once
// The file of one table of a register's remembered copy: what the register
// was last seen to hold, record by record, kept between runs. The first line
// names the format and the device table; each further line is a record
// number, a TAB and the record text, with "%", the control bytes and 0x7F
// written as %HH so that every byte comes back as it was:
//
//   ks740cfg register copy 1 table 10
//   1	Відділ 1;
//   7	Bakery;
//
// (The texts are Windows-1251.) Records the copy does not hold are not
// listed. A file that breaks any of these rules is not trusted at all.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

// Record number to record text.
using RememberedRecords = std::map<int, std::string>;

std::string composeRegisterCopyFile(int deviceTable, const RememberedRecords& records);

// The records of `text` when it is such a file for `deviceTable` with record
// numbers 1 to `lastRecord`, each listed once and in order; nullopt otherwise.
std::optional<RememberedRecords> parseRegisterCopyFile(std::string_view text, int deviceTable, int lastRecord);

}  // namespace ks
