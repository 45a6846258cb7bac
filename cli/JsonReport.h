#pragma once
// --json: what a run of ks740ctl came to, as exactly one JSON object on
// stdout, for scripts and configuration-management tools. Progress and
// messages stay on stderr.
//
//   {"command": "write", "port": "/dev/ttyUSB0", "exit": 1, "registers": [
//     {"register": 1, "answered": true, "exit": 0, "outcome": "done",
//      "tables": [{"table": "articles", "operation": "write", "outcome": "completed",
//                  "range": "", "only_changed": true, "read": 0, "sent": 3,
//                  "unchanged": 9997, "failed": 0, "failed_records": [],
//                  "sent_records": [17, 5000, 9999], "files": ["new.art", "old.art"]}]},
//     {"register": 2, "answered": false, "exit": 3, "outcome": "no_answer", "tables": []},
//     {"register": 3, "answered": false, "exit": 1, "outcome": "not_reached", "tables": []}]}
//
// Register outcomes: "done", "failed", "differs" (a diff found differences,
// nothing failed), "refused", "no_answer" (it did not
// answer the probe), "device_lost" (the port's device went, during the probe
// or a transfer), "port_busy" (another program holds the port), "cannot_open"
// (the port cannot be opened otherwise), "not_reached" (a series ended
// before it); a "refused" register has
// "error", the message that refused it (its files or arguments). Any command
// that read or wrote a file with something to note about it adds
// "file_notes": [{"file": "prices.csv", "kind": "numbers_converted", "text":
// "..."}], kind "numbers_converted" (thousands separators removed from
// numbers of a CSV read) or "rows_not_read_back" (a CSV saved with rows that
// would not read back as they are), "text" the message stderr shows.
// "sent_records" is there only for a write of
// the changed records, where they are few. convert gives "command" and
// "exit" only; a command line that cannot be used gives "exit" (2) and
// "error", the message. Strings are UTF-8: a text that is not well-formed
// UTF-8 (a file name in Windows-1251) is taken as Windows-1251 and converted.

#include <string>
#include <vector>

#include "cli/CommandContext.h"

namespace ks {

std::string jsonReport(const std::string& command, const std::string& port, ExitCode exit,
                       const std::vector<RegisterReport>& registers, const std::vector<FileNote>& fileNotes = {});

// The object for a command line that cannot be used: the message.
std::string jsonUsageError(const std::string& message);

// The text as a JSON string, quotes included.
std::string jsonString(const std::string& text);
// Record bytes (Windows-1251) as a JSON string, quotes included.
std::string jsonRecordText(const std::string& bytes);

}  // namespace ks
