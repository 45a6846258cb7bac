#pragma once
// The file that keeps one device table in a state folder.
//
// Name: "table-<N>.txt" for device table N. Content: one line per record,
// "<record number>" TAB "<record text>" LF, the record text as Windows-1251
// bytes exactly as the tool wrote it. When a record appears more than once,
// the last line wins: the simulator appends a line for every write and
// rewrites the file in record order now and then and when it ends.

#include <map>
#include <string>
#include <string_view>

namespace ks {

std::string stateFileName(int table);

// One line of the file, LF included.
std::string stateFileLine(int record, std::string_view text);

// The records of `table` (1 to `records`) held in `content`, by number.
// A last line without LF counts. Throws std::runtime_error naming the line
// for a line without TAB, a bad record number, or a text the register could
// not hold (see isStorableText, fitsReadReply).
std::map<int, std::string> parseStateFile(std::string_view content, int table, int records);

}  // namespace ks
