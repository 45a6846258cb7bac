#pragma once
// Table files and register records for the ks740ctl tests, as Windows-1251
// bytes: a file is its records' lines, each ended by CR LF.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "codec/DefaultRecords.h"
#include "codec/RecordEncoding.h"

namespace ks {

// A grid file of `records` lines, line r made of the cells `row(r)`.
inline std::string gridFile(int records, const std::function<std::vector<std::string>(int)>& row) {
  std::string text;
  for (int r = 1; r <= records; ++r) {
    for (const std::string& cell : row(r)) text += cell + ";";
    text += "\r\n";
  }
  return text;
}

// The file lines that records first..last of a register table give: every
// record text read back is the line's text.
inline std::string fileOfRecords(const std::map<int, std::string>& records, int first, int last) {
  std::string text;
  for (int r = first; r <= last; ++r) text += records.at(r) + "\r\n";
  return text;
}

// Line `line` (from 1) of a file, without its CR LF.
inline std::string fileLine(const std::string& text, int line) {
  size_t start = 0;
  for (int l = 1; l < line; ++l) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// The record text with which the register's record of a grid row is written.
inline std::string encodedRow(int page, const std::vector<std::string>& cells) {
  return gridRecordText(page, cells).text;
}

// What a clear writes into record `record` of grid page `page`, with the
// passwords a new setting starts with.
inline std::string clearedRecord(int page, int record) {
  return defaultRecordText(page, record, initialOperatorPasswords());
}

}  // namespace ks
