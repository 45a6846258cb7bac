#pragma once
// One read, write or clear as the journal and the command line's JSON
// report tell it: who did what to which register, and how it ended.

#include <optional>
#include <string>
#include <vector>

#include "transfer/TableDifference.h"
#include "transfer/TransferEngine.h"

namespace ks {

struct OperationRecord {
  std::string program;    // "ks740cfg", "ks740ctl"
  std::string port;       // the device path
  int ecr = 0;            // register number
  std::string operation;  // "read", "write", "clear"
  int page = 0;           // the table
  std::string range;      // "FIRST:LAST@DEVICE_FIRST" of the articles' interval; empty: whole table
  bool onlyChanged = false;  // a write of only the changed records
  TransferResult result;
  std::vector<std::string> files;  // table files read or written (and the file compared with)
  // Nothing was sent because the register was not connected to: why, as a
  // word ("no_answer", "port_busy", ...). Empty otherwise.
  std::string notConnectedReason;
  // A read that compared the register with a file: the records that differ.
  std::optional<std::vector<RecordDifference>> differences;
  // A read that ran to the end but whose file could not be saved (it would
  // not load again, or the disk refused it): that file, no longer in `files`.
  std::string notSaved;
};

// How the operation ended for the journal and the report: outcomeName() of
// its result, or "not_saved" for a read whose file was not saved.
const char* operationOutcome(const OperationRecord& record);

// A short stable name for scripts and the journal: "completed", "aborted", ...
const char* outcomeName(TransferOutcome outcome);

// "5:7@100" for an articles interval in use, empty otherwise.
std::string rangeText(int page, const CodingIntervalInput& interval);

}  // namespace ks
