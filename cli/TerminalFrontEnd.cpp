#include "cli/TerminalFrontEnd.h"

#include <utility>

#include "cli/InterruptFlag.h"
#include "link/Ecr.h"
#include "workspace/Catalogue.h"

namespace ks {

TerminalFrontEnd::TerminalFrontEnd(TransferState& state, OnError onError, ProgressDisplay& progress)
    : state_(state), onError_(onError), progress_(progress) {}

std::vector<std::string> TerminalFrontEnd::takeMessages() { return std::exchange(messages_, {}); }

std::vector<int> TerminalFrontEnd::takeFailedRecords() { return std::exchange(failedRecords_, {}); }

// Ctrl-C does what the Stop button does, once: raise abortRequested and send
// the release sequence. The engine finds the flag before its next record.
// After the last record there is nothing left to stop: the run is complete.
void TerminalFrontEnd::processPendingMessages() {
  if (stopped_ || !interruptRequested() || steps_ >= records_) return;
  stopped_ = true;
  state_.abortRequested = true;
  EcrStop();
}

// Between two tries of a record the register did not answer: a Ctrl-C that
// came during the try ends the run now, not after the record's last try.
void TerminalFrontEnd::showRetry(const RecordFailure&, int) { processPendingMessages(); }

void TerminalFrontEnd::showMessage(MessageKind, const std::string& text) { messages_.push_back(text); }

// No prompt: running the command is the consent to overwrite the table.
bool TerminalFrontEnd::confirm(const std::string&) { return true; }

// The error dialog's answer, given beforehand: "Завершить операцию" for
// --on-error=abort, "Пропустить" for skip. A Ctrl-C that came during the
// record's ten calls ends the run as well, and so do kSilentRecords records
// in a row that the register did not answer at all (error replies and
// damaged replies say that it is there).
void TerminalFrontEnd::showErrorDialog(const RecordFailure& failure) {
  failedRecords_.push_back(failure.record);
  const bool silent = failure.cause == FailureCause::NoAnswer;
  silentInARow_ = silent ? (failure.record == lastSilent_ + 1 ? silentInARow_ + 1 : 1) : 0;
  lastSilent_ = silent ? failure.record : 0;
  if (failure.cause == FailureCause::PortGone && onError_ == OnError::Abort) portGoneAt_ = failure.record;
  if (silentInARow_ >= kSilentRecords) stoppedAnswering_ = true;
  if (onError_ == OnError::Abort || interruptRequested() || stoppedAnswering_)
    state_.abortRequested = true;
  else
    state_.skipRequested = true;
}

void TerminalFrontEnd::advanceProgress() {
  ++steps_;
  progress_.step();
}

}  // namespace ks
