#pragma once
// The journal: one line for each read, write and clear that the window or
// ks740ctl runs, appended to journal.log in the user's state folder
// ($XDG_STATE_HOME/ks740cfg, by default ~/.local/state/ks740cfg), so that
// what was written to which register can be looked up later. It holds no
// record texts, hence no passwords; it is readable by its owner only and
// rotated to journal.log.1 at about 1 MiB.
//
// A line: the local time, the program, then name=value fields:
//   2026-12-16T10:04:31+0200 ks740ctl port=/dev/ttyUSB0 ecr=3 op=write
//   table=articles range=1:200@801 only-changed=yes outcome=completed sent=3
//   unchanged=197 failed=0 failed-records=- files=new.art,old.art
// (one line in the file). An operation not run because the register was not
// connected to adds reason= after the outcome (no_answer, port_busy, ...).
// A value with a blank, a quote, a backslash or a
// control character is quoted, with \" \\ \n \t \r and \xHH inside.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "transfer/OperationRecord.h"

namespace ks {

inline constexpr std::uintmax_t kJournalLimit = 1024 * 1024;

// The journal file of this user.
std::filesystem::path journalPath();

// The journal's line for `record` done at `when`, without LF.
std::string journalLine(const OperationRecord& record, std::time_t when);

// A journal line of any operation: the time, the program, then the fields
// as name=value, quoted where needed. Without LF.
std::string journalLine(const std::string& program, std::time_t when,
                        const std::vector<std::pair<std::string, std::string>>& fields);

// Appends `line` to the journal. Empty on success, otherwise why not.
std::string appendToJournal(const std::string& line);

// Appends the line of `record`, done now. Empty on success, otherwise why
// the journal could not be written (the operation itself is not affected).
std::string writeJournal(const OperationRecord& record);

}  // namespace ks
