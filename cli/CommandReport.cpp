// What a run comes to: its journal line and report entry, the engine's end
// messages said again in English, and the exit code with the end message.
#include <algorithm>

#include "cli/CommandContext.h"
#include "cli/RecordList.h"
#include "cli/TerminalFrontEnd.h"
#include "transfer/Journal.h"
#include "transfer/TransferMessages.h"
#include "workspace/Catalogue.h"

namespace ks {

// Into the journal, and into the report of the register.
void CommandContext::record(Operation operation, int page, const TransferRun& run,
                            const std::vector<std::string>& files) {
  static const char* const names[] = {"read", "write", "clear"};
  OperationRecord done;
  done.program = "ks740ctl";
  done.port = portDevice();
  done.ecr = options_.ecr;
  // diff reads the table to compare it with its file, which it leaves alone.
  const bool compares = operation == Operation::Read && options_.command == "diff";
  done.operation = compares ? "diff" : names[int(operation)];
  done.page = page;
  done.range = rangeText(page, frontEnd_->codingInterval());
  done.onlyChanged = frontEnd_->onlyChangedRecords();
  done.result = run.result;
  // Every record that failed its ten calls, whether given up or where the
  // run stopped.
  done.result.givenUp = run.failed;
  done.files = files;
  if (run.saved != ExitCode::Done && !done.files.empty()) {
    done.notSaved = done.files.front();
    done.files.erase(done.files.begin());
  }
  if (done.onlyChanged && work_->copy) done.files.push_back(work_->copyFile);
  if (const std::string error = writeJournal(done); !error.empty())
    console_.error("the journal was not written: " + error);
  if (reports_.empty()) reports_.push_back({options_.ecr, true, true, ExitCode::Done, {}, {}});
  reports_.back().operations.push_back(std::move(done));
}

// The engine's end messages are said again, in English, by report(); any
// other message (incorrect data from the register, for one) is passed on as
// the system's own text.
void CommandContext::reportEngineMessages(const std::vector<std::string>& shown, const TransferRun& run,
                                          Operation operation) const {
  std::vector<std::string> restated = {messages::kDone, messages::kParameterPageDone, messages::kAborted};
  static const TransferKind kinds[] = {TransferKind::Read, TransferKind::Write, TransferKind::Clear};
  const std::string counts =
      messages::changedRecordsSent(int(run.result.transferred.size()), run.result.unchanged, run.result.notKnown);
  // A device that went away stops the engine, which then ends as stopped.
  for (const bool aborted : {false, true}) {
    const std::string end = messages::transferEnd(kinds[int(operation)], aborted, run.result.givenUp);
    restated.push_back(end);
    restated.push_back(messages::withMoreFields(end, run.result.moreFields));
    if (operation == Operation::Write && (work_->copy || options_.changed)) restated.push_back(end + "\n" + counts);
  }
  restated.push_back(messages::withMoreFields(messages::kParameterPageDone, run.result.moreFields));
  if (const auto& lost = run.result.lost)
    restated.push_back(messages::connectionLost(kinds[int(operation)], lost->record,
                                                int(run.result.transferred.size()), lost->reason));
  for (const std::string& text : shown)
    if (std::find(restated.begin(), restated.end(), text) == restated.end()) console_.error(text);
}

void CommandContext::noteDifferences(int page, const std::string& file, std::vector<RecordDifference> differences) {
  if (reports_.empty()) reports_.push_back({options_.ecr, true, true, ExitCode::Done, {}, {}});
  auto& operations = reports_.back().operations;
  // After the read of the table that this diff made, that read is the comparison.
  if (operations.empty() || operations.back().operation != "diff" || operations.back().page != page) {
    OperationRecord compared;
    compared.program = "ks740ctl";
    compared.port = portDevice();
    compared.ecr = options_.ecr;
    compared.page = page;
    compared.files = {file};
    operations.push_back(std::move(compared));
  }
  operations.back().operation = "diff";
  operations.back().differences = std::move(differences);
}

std::string CommandContext::lostText(const LostConnection& lost) const {
  // The reason of a failed reopen names the device already.
  const bool named = lost.reason.find(portDevice()) != std::string::npos;
  return "the connection to " + portDevice() + " was lost at device record " + std::to_string(lost.record) + ": " +
         (named ? "" : portDevice() + ": ") + lost.reason;
}

bool CommandContext::goesOn(const TransferRun& run) const {
  if (run.stopped) return false;
  switch (run.result.outcome) {
    case TransferOutcome::Completed:
    case TransferOutcome::CompletedWithGaps:
      return true;
    case TransferOutcome::GivenUp:
      return options_.onError == OnError::Skip;
    default:
      return false;
  }
}

ExitCode CommandContext::report(const TransferRun& run, int page, const std::string& done, bool moreToDo) const {
  const std::string table = tableInfo(page).name;
  const std::string records = isParameterPage(page) ? "record" : "device records";
  if (!run.failed.empty())
    console_.error(table + ": " + records + " not " + done + " (ten calls each failed): " + recordListText(run.failed));
  if (!run.result.moreFields.empty())
    console_.error(table + ": " + records + " whose reply held more fields than the table has (" +
                   std::to_string(tableInfo(page).recordFields) + "; the rest could not be kept): " +
                   recordListText(run.result.moreFields));
  switch (run.result.outcome) {
    case TransferOutcome::Completed:
      // A Ctrl-C after the last record stops nothing when nothing follows.
      if (!run.stopped || !moreToDo) return ExitCode::Done;
      console_.error(table + ": interrupted; the table was " + done + " in full, nothing further is done");
      return ExitCode::Failed;
    case TransferOutcome::CompletedWithGaps:
    case TransferOutcome::GivenUp:
      return ExitCode::Failed;
    case TransferOutcome::Aborted: {
      // Where it stopped: the records up to it were done.
      const std::string where = run.result.lastRecordDone > 0
                                    ? "; last record " + done + ": " + std::to_string(run.result.lastRecordDone)
                                    : "";
      if (run.stoppedAnswering)
        console_.error(table + ": the register stopped answering (" +
                       std::to_string(TerminalFrontEnd::kSilentRecords) + " records in a row without a reply)" +
                       where + "; the table was not " + done + " in full");
      else if (run.stopped)
        console_.error(table + ": stopped (interrupted)" + where + "; the table was not " + done + " in full");
      else
        console_.error(table + ": the run stopped" + where + "; the table was not " + done + " in full");
      return ExitCode::Failed;
    }
    case TransferOutcome::BadInterval:
    case TransferOutcome::UnencodableRecord:
    case TransferOutcome::BadSetting:
      return ExitCode::Usage;
    case TransferOutcome::DeviceLost: {
      const std::string lastDone =
          run.result.lastRecordDone > 0 ? std::to_string(run.result.lastRecordDone) : "none";
      console_.error(table + ": " + lostText(*run.result.lost) + "; last record " + done + ": " + lastDone +
                     "; the table was not " + done + " in full");
      return ExitCode::NoRegister;
    }
    case TransferOutcome::NotConnected:
    case TransferOutcome::Declined:
      console_.error(table + ": nothing was " + done);
      return ExitCode::Failed;
  }
  return ExitCode::Failed;
}

}  // namespace ks
