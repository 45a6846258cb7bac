#pragma once
// What one register of a run owns: the table workspace that its files are
// loaded into and its tables read into, the copy of what it holds for a
// write of only the changed records, and what it came to. A series gives
// each register a fresh one, so that nothing of one register (a record read
// from it, a box of its parameters, its copy) reaches another's file or line.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "transfer/OperationRecord.h"
#include "transfer/RegisterCopy.h"
#include "workspace/TableWorkspace.h"

namespace ks {

// Why a register was not connected to (its exit NoRegister, before it
// answered the probe).
enum class Unreachable {
  NoAnswer,    // it did not answer the probe
  DeviceLost,  // the port's device went (before or during the probe)
  PortBusy,    // another program holds the port
  CannotOpen,  // the port cannot be opened for another reason
};

// Its word in the JSON report and the journal: "no_answer", "device_lost",
// "port_busy", "cannot_open".
inline const char* unreachableName(Unreachable why) {
  switch (why) {
    case Unreachable::NoAnswer: return "no_answer";
    case Unreachable::DeviceLost: return "device_lost";
    case Unreachable::PortBusy: return "port_busy";
    case Unreachable::CannotOpen: return "cannot_open";
  }
  return "no_answer";
}

// What one register of the run came to, for the summary and the JSON report.
struct RegisterReport {
  int ecr = 0;
  bool reached = true;    // the run came to it (a series may end before)
  bool answered = false;  // it answered the probe
  ExitCode exit = ExitCode::Done;
  // Why it was refused (its files or arguments), the first message of it.
  std::string refusal;
  std::vector<OperationRecord> operations;
  Unreachable unreachable = Unreachable::NoAnswer;  // with exit NoRegister, when not answered

  // A diff that found differences and read every record: its exit is 1, as
  // diff(1)'s, yet nothing failed.
  bool differs() const {
    const bool complete = std::all_of(operations.begin(), operations.end(), [](const OperationRecord& operation) {
      return operation.result.outcome == TransferOutcome::Completed;
    });
    return complete && std::any_of(operations.begin(), operations.end(), [](const OperationRecord& operation) {
             return operation.differences && !operation.differences->empty();
           });
  }
};

struct RegisterWork {
  TableWorkspace workspace;
  // The reference of a write of only the changed records, and its file.
  std::optional<RegisterCopy> copy;
  std::string copyFile;
  // The transfers planned, not yet journalled.
  std::vector<OperationRecord> planned;
};

}  // namespace ks
