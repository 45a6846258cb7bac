#pragma once
// --json: what a run of ks740ctl came to, as one JSON object on stdout, for
// scripts and configuration-management tools. Progress and messages stay on
// stderr.
//
//   {"command": "write", "port": "/dev/ttyUSB0", "exit": 1, "registers": [
//     {"register": 1, "answered": true, "exit": 0, "outcome": "done",
//      "tables": [{"table": "articles", "operation": "write", "outcome": "completed",
//                  "range": "", "only_changed": true, "read": 0, "sent": 3,
//                  "unchanged": 9997, "failed": 0, "failed_records": [],
//                  "sent_records": [17, 5000, 9999], "files": ["new.art", "old.art"]}]},
//     {"register": 2, "answered": false, "exit": 3, "outcome": "no_answer", "tables": []}]}
//
// "sent_records" (or "read_records") lists the record numbers only for a write
// of the changed records, where they are few. File names that are not UTF-8
// are taken as Windows-1251.

#include <string>
#include <vector>

#include "cli/CommandContext.h"

namespace ks {

std::string jsonReport(const std::string& command, const std::string& port, ExitCode exit,
                       const std::vector<RegisterReport>& registers);

// The text as a JSON string, quotes included.
std::string jsonString(const std::string& text);
// Record bytes (Windows-1251) as a JSON string, quotes included.
std::string jsonRecordText(const std::string& bytes);

}  // namespace ks
