#pragma once
// The journal line of a register that a run of several registers did not
// come to, so that the journal holds every register asked for:
//   2026-12-16T10:04:31+0200 ks740ctl port=/dev/ttyUSB0 ecr=3 op=write
//   outcome=not_reached reason="the connection to /dev/ttyUSB0 was lost"
//   arguments=departments,deps.otd
// (one line). op is the command; nothing of it was sent to that register.

#include <ctime>
#include <string>
#include <vector>

namespace ks {

struct NotReachedRecord {
  std::string program;  // "ks740ctl"
  std::string port;     // the device path
  int ecr = 0;
  std::string command;  // "write", "backup", ...
  std::vector<std::string> arguments;
  std::string reason;  // why the run ended before this register
};

std::string notReachedJournalLine(const NotReachedRecord& record, std::time_t when);

// Appends the line of `record`, now. Empty on success, otherwise why not.
std::string writeNotReachedJournal(const NotReachedRecord& record);

}  // namespace ks
