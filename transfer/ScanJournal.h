#pragma once
// The journal line of a scan of the line, from the window or ks740ctl:
//   2026-12-16T10:04:31+0200 ks740ctl port=/dev/ttyUSB0 op=scan
//   speeds=19200,9600 ecr=1-99 outcome=found tries=198 found=9600:3,9600:7
//   noise=-
// (one line). outcome: found, none, stopped (by the user, after what it
// lists), failed (the port could not be opened or went away), refused (the
// plan or the port was not accepted: nothing opened).

#include <ctime>
#include <string>
#include <vector>

#include "link/Scan.h"

namespace ks {

struct ScanRecord {
  std::string program;  // "ks740cfg", "ks740ctl"
  std::string port;     // the device path
  ScanPlan plan;
  ScanResult result;
  int32_t code = 0;  // what EcrScan returned
};

// "found", "none", "stopped", "failed" or "refused".
const char* scanOutcomeName(const ScanRecord& record);

// "9600:3,9600:7" (speed:number), "-" for none.
std::string scanPointsText(const std::vector<ScanPoint>& points);

std::string scanJournalLine(const ScanRecord& record, std::time_t when);

// Appends the line of `record`, done now. Empty on success, otherwise why not.
std::string writeScanJournal(const ScanRecord& record);

}  // namespace ks
