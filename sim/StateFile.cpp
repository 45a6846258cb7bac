/*
 * Writes and parses the lines of a state file. parseStateFile cuts one line at a time off the
 * front of content and stops at the first bad one by throwing, so a caller gets all the records or
 * none.
 */
#include "sim/StateFile.h"

#include <stdexcept>

#include "sim/ReplyText.h"

namespace ks {

std::string stateFileName(int table) { return "table-" + std::to_string(table) + ".txt"; }

std::string stateFileLine(int record, std::string_view text) {
  std::string line = std::to_string(record);
  line += '\t';
  line += text;
  line += '\n';
  return line;
}

namespace {

// Returns 0 for a bad number, which is free for this because records count from 1.
int parseRecordNumber(std::string_view digits, int records) {
  if (digits.empty() || digits.size() > 6) return 0;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value <= records ? value : 0;
}

}  // namespace

std::map<int, std::string> parseStateFile(std::string_view content, int table, int records) {
  std::map<int, std::string> result;
  int lineNumber = 0;
  while (!content.empty()) {
    ++lineNumber;
    const size_t end = content.find('\n');
    const std::string_view line = content.substr(0, end);
    // Without a final LF, end is npos and the rest is the last line.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
    };
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) fail("no TAB between record number and text");
    const int record = parseRecordNumber(line.substr(0, tab), records);
    if (record == 0) fail("record number is not 1 to " + std::to_string(records));
    // Only the first TAB separates; later ones belong to the text.
    const std::string_view text = line.substr(tab + 1);
    if (!isStorableText(text)) fail("the text holds a NUL or CR byte");
    if (!fitsReadReply(table, record, text)) fail("the text is too long for a read reply");
    // Assignment, unlike insert, lets a later line replace an earlier one.
    result[record] = std::string(text);
  }
  return result;
}

}  // namespace ks
