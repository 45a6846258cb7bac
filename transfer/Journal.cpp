/*
 * Builds the text of journal lines and appends them to the user's journal file. An operation
 * record is first turned into name=value pairs, which the general journalLine quotes and joins
 * behind the time and program; writeJournal stamps the line with the current time and passes it to
 * appendToJournal, which hands over the size limit as well.
 */
#include "transfer/Journal.h"

#include <cstdio>

#include "files/JournalFile.h"
#include "files/LocalTime.h"
#include "files/StateFolder.h"
#include "workspace/Catalogue.h"

namespace ks {
namespace {

bool needsQuotes(const std::string& value) {
  // An empty value is written as "" so that the name is not left with nothing after the equals
  // sign.
  if (value.empty()) return true;
  // Read as unsigned, the bytes of non-ASCII letters lie above the blank and do not force quotes;
  // as negative chars they would pass for control characters.
  for (unsigned char c : value)
    if (c <= ' ' || c == '"' || c == '\\' || c == 0x7F) return true;
  return false;
}

std::string quotedValue(const std::string& value) {
  if (!needsQuotes(value)) return value;
  std::string text = "\"";
  for (unsigned char c : value) {
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '\r': text += "\\r"; break;
      default:
        if (c < ' ' || c == 0x7F) {
          // Room for the backslash, the x, two hex digits and the closing NUL: byte 0x1B becomes
          // \x1b.
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
          text += escaped;
        } else {
          text += char(c);
        }
    }
  }
  return text + "\"";
}

std::string listText(const std::vector<int>& numbers) {
  if (numbers.empty()) return "-";
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

}  // namespace

std::filesystem::path journalPath() { return userStateFolder() / "journal.log"; }

std::string journalLine(const std::string& program, std::time_t when,
                        const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string line = localTimeText(when) + " " + program;
  for (const auto& [name, value] : fields) line += " " + name + "=" + quotedValue(value);
  return line;
}

std::string journalLine(const OperationRecord& record, std::time_t when) {
  const TransferResult& result = record.result;
  // The field that counts transferred records is named after the direction: read for "read" and
  // "diff", sent for any other operation.
  const std::string count = record.operation == "read" || record.operation == "diff" ? "read" : "sent";
  std::string files;
  // The names are joined before quoting, so one name with a blank puts the whole list in quotes:
  // files="a.art,b c.art".
  for (const std::string& file : record.files) files += (files.empty() ? "" : ",") + file;
  std::vector<std::pair<std::string, std::string>> fields = {
      {"port", record.port},
      {"ecr", std::to_string(record.ecr)},
      {"op", record.operation},
      {"table", tableInfo(record.page).name},
      {"range", record.range.empty() ? "all" : record.range},
      {"only-changed", record.onlyChanged ? "yes" : "no"},
      {"outcome", operationOutcome(record)},
  };
  if (!record.notConnectedReason.empty()) fields.emplace_back("reason", record.notConnectedReason);
  fields.insert(fields.end(), {
                                  {count, std::to_string(result.transferred.size())},
                                  {"unchanged", std::to_string(result.unchanged)},
                                  {"failed", std::to_string(result.givenUp.size())},
                                  {"failed-records", listText(result.givenUp)},
                                  {"files", files.empty() ? "-" : files},
                              });
  // Present only when there is something to tell, and then as the last field of the line.
  if (!record.notSaved.empty()) fields.emplace_back("not-saved", record.notSaved);
  return journalLine(record.program, when, fields);
}

std::string appendToJournal(const std::string& line) {
  return appendJournalLine(journalPath(), line, kJournalLimit);
}

std::string writeJournal(const OperationRecord& record) {
  return appendToJournal(journalLine(record, std::time(nullptr)));
}

}  // namespace ks
