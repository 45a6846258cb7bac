/*
 * Carries a command's work on one register after another: it opens the port, probes the register,
 * runs table transfers through the engine and gathers the journal and report entries. The usual
 * order is plan, connect, transfer, disconnect. A successful connect() creates the front end that
 * run() relies on, so no transfer may come before it. Planned operations wait in work_ so that a
 * failed connect() can still journal them. beginRegister() and endRegister() bracket each
 * register, while the port and the loss of the device outlast them.
 */
#include "cli/CommandContext.h"

#include <unistd.h>

#include <algorithm>

#include "cli/InterruptFlag.h"
#include "link/TraceFile.h"
#include "cli/TerminalFrontEnd.h"
#include "link/TracingSerialLine.h"
#include "link/Ecr.h"
#include "link/LineSettings.h"
#include "link/LinkState.h"
#include "transfer/Journal.h"
#include "transfer/NotReachedJournal.h"
#include "workspace/Catalogue.h"

namespace ks {

namespace {

std::string speedList() {
  std::string text;
  for (int32_t speed : kSpeedTable) text += (text.empty() ? "" : ", ") + std::to_string(speed);
  return text;
}

}  // namespace

// Progress is shown only when descriptor 2, stderr, is a terminal and --quiet is off, so
// redirected output gets none.
CommandContext::CommandContext(const CliOptions& options)
    : options_(options),
      console_(options.quiet),
      work_(std::make_unique<RegisterWork>()),
      progress_(!options.quiet && ::isatty(2)) {}

CommandContext::~CommandContext() {
  disconnect();
  // The line factory holds the trace; the trace goes with this context.
  if (trace_) linkState().makeLine = nullptr;
}

// The first refusal of a register is the one its report keeps; later ones are only printed. Before
// beginRegister() there is no report to fill.
ExitCode CommandContext::usage(const std::string& text) {
  console_.error(text);
  if (!reports_.empty() && reports_.back().refusal.empty()) reports_.back().refusal = text;
  return ExitCode::Usage;
}

// Speeds are checked before the port is selected, so a bad one is refused before anything is
// opened or created.
ExitCode CommandContext::preparePort(const std::vector<int>& speeds) {
  for (int baud : speeds)
    if (!isTableSpeed(baud)) return usage("--baud " + std::to_string(baud) + ": the line speeds are " + speedList());
  auto selection = selectPort(options_.port);
  if (auto* error = std::get_if<std::string>(&selection)) return usage(*error);
  port_ = std::get<PortSelection>(selection);
  // connect() can come here more than once in one context. The test of trace_ keeps the trace
  // already begun instead of creating the file again.
  if (!options_.tracePath.empty() && !trace_) {
    std::string error;
    trace_ = TraceFile::create(options_.tracePath, error);
    if (!trace_) return usage("cannot create the trace file " + options_.tracePath + ": " + error);
    traceLinkLines(*trace_);
  }
  return ExitCode::Done;
}

ExitCode CommandContext::connect() {
  if (deviceLost_) return unreachable(Unreachable::DeviceLost, "the connection to " + portDevice() + " was lost before");
  // The port is still open from an earlier connect(), for example while it is held between
  // registers. Only the device and the new register need checking, so preparePort() and the
  // opening are skipped.
  if (portOpen_) {
    if (EcrDeviceLost())
      return unreachable(Unreachable::DeviceLost,
                         lose("the connection to " + portDevice() + " was lost: the system reports the device gone"));
    return probe();
  }
  if (const ExitCode prepared = preparePort({options_.baud}); prepared != ExitCode::Done) return prepared;

  // As the connection panel does: close first, whatever was open, then open.
  EcrClosePort(port_.number);
  if (EcrOpenDevice(port_.number, port_.device, options_.baud) < 0) {
    // Nothing further can be reached on this line.
    return unreachable(EcrPortBusy() ? Unreachable::PortBusy : Unreachable::CannotOpen,
                       lose("cannot open " + port_.name + ": " + EcrLastErrorText()));
  }
  portOpen_ = true;
  return probe();
}

// Tells three failures apart: a lost device ends all further work, a silent register ends only its
// own, and silence after Ctrl-C counts as success here so that run() can record the stop.
ExitCode CommandContext::probe() {
  const bool answered = EcrProbe(options_.ecr) >= 0;
  if (!answered && EcrDeviceLost())
    return unreachable(Unreachable::DeviceLost,
                       lose("the connection to " + portDevice() + " was lost during the probe of register " +
                            std::to_string(options_.ecr) + ": the system reports the device gone"));
  // A probe that Ctrl-C came during is not cut short, so a silent register
  // has had every try: it goes on as a register that answered, and each
  // transfer ends as stopped before it sends anything.
  if (!answered && !interruptRequested())
    return unreachable(Unreachable::NoAnswer, "no register " + std::to_string(options_.ecr) + " answers on " +
                                                  port_.name + " at " + std::to_string(options_.baud) + " bit/s");
  state_.ecrNumber = options_.ecr;
  // After Ctrl-C this point is reached without an answer too, so the report is marked only for a
  // real one.
  if (answered && !reports_.empty()) reports_.back().answered = true;
  // Each register gets a new front end, so failed records and messages of the previous one are not
  // carried over.
  frontEnd_ = std::make_unique<TerminalFrontEnd>(state_, options_.onError, progress_);
  return ExitCode::Done;
}

// The outcome starts as NotConnected, which is what the journal says if connect() fails. The port
// is left open here because it may not be selected yet; unreachable() fills it in.
void CommandContext::plan(const std::string& operation, int page, const std::vector<std::string>& files) {
  OperationRecord planned;
  planned.program = "ks740ctl";
  planned.ecr = options_.ecr;
  planned.operation = operation;
  planned.page = page;
  planned.files = files;
  planned.result.outcome = TransferOutcome::NotConnected;
  work_->planned.push_back(std::move(planned));
}

// Settles all planned operations at once: each is journalled and added to the report, even when
// the journal cannot be written. Clearing the list afterwards keeps a second failure from
// recording them again. The exit code is the same for every reason; the report holds the
// difference.
ExitCode CommandContext::unreachable(Unreachable why, const std::string& reason) {
  console_.error(reason);
  if (!reports_.empty()) reports_.back().unreachable = why;
  for (OperationRecord& planned : work_->planned) {
    planned.port = portDevice();
    if (why == Unreachable::DeviceLost) planned.result.outcome = TransferOutcome::DeviceLost;
    planned.notConnectedReason = unreachableName(why);
    if (const std::string error = writeJournal(planned); !error.empty())
      console_.error("the journal was not written: " + error);
    if (!reports_.empty()) reports_.back().operations.push_back(planned);
  }
  work_->planned.clear();
  return ExitCode::NoRegister;
}

// While the port is held, only the register is let go: portOpen_ stays true, and the next
// connect() goes straight to its probe.
void CommandContext::disconnect() {
  if (!portOpen_) return;
  progress_.end();
  state_.ecrNumber = -1;
  if (holdPort_) return;
  EcrClosePort(port_.number);
  portOpen_ = false;
  state_.ecrNumber = -1;
}

bool CommandContext::stopRequested() const { return interruptRequested(); }

std::optional<std::string> CommandContext::rangeError(int page) const {
  if (!options_.range) return std::nullopt;
  if (page != kArticlesPage) return "--range applies to the articles table only";
  // For example, 5:20@9990 covers 16 rows, so the device records would run to 10005, beyond 10000.
  if (std::holds_alternative<CodingIntervalError>(checkCodingInterval(*options_.range)))
    return "--range FIRST:LAST@DEVICE_FIRST: rows FIRST to LAST (LAST not before FIRST) and device records "
           "DEVICE_FIRST onward must lie within 1 to 10000";
  return std::nullopt;
}

void CommandContext::holdPortOpen(bool hold) { holdPort_ = hold; }

// A new RegisterWork drops the planned operations, the workspace and the copy to compare with, so
// nothing of one register reaches the next. The report pushed here is the one that the other
// methods fill through back(), so it must exist before they run.
void CommandContext::beginRegister(int ecr, const std::vector<std::string>& arguments, bool named) {
  options_.ecr = ecr;
  options_.arguments = arguments;
  work_ = std::make_unique<RegisterWork>();
  reports_.push_back({});
  reports_.back().ecr = ecr;
  if (named) console_.setSubject("register " + std::to_string(ecr));
}

void CommandContext::endRegister(ExitCode code) {
  if (!reports_.empty()) reports_.back().exit = code;
  console_.setSubject({});
}

// Adds a complete report of its own for a register whose turn never came, so it needs no
// beginRegister() or endRegister() around it.
void CommandContext::notReached(int ecr) {
  RegisterReport report;
  report.ecr = ecr;
  report.reached = false;
  report.exit = ExitCode::Failed;
  reports_.push_back(std::move(report));
}

// Equal notes are kept once, in the order they first came, so several registers using one file do
// not repeat its note.
void CommandContext::noteFile(FileNote note) {
  if (std::find(fileNotes_.begin(), fileNotes_.end(), note) == fileNotes_.end()) fileNotes_.push_back(std::move(note));
}

void CommandContext::journalNotReached(int ecr, const std::vector<std::string>& arguments,
                                      const std::string& reason) const {
  NotReachedRecord record{"ks740ctl", portDevice(), ecr, options_.command, arguments, reason};
  if (const std::string error = writeNotReachedJournal(record); !error.empty())
    console_.error("the journal was not written: " + error);
}

// Makes the loss final for this context: connect() checks deviceLost_ first and then refuses
// without touching the port. The reference returned is to the stored text, so it outlives the
// caller's temporary string.
const std::string& CommandContext::lose(const std::string& reason) {
  deviceLost_ = true;
  lostReason_ = reason;
  return lostReason_;
}

// Having a copy here makes the next write send only changed records. It lives in work_, so it must
// be set after beginRegister(), which would discard it.
void CommandContext::compareWith(RegisterCopy copy, const std::string& file) {
  work_->copy = std::move(copy);
  work_->copyFile = file;
}

TransferRun CommandContext::read(int page, const std::vector<std::string>& files,
                                 const std::function<ExitCode()>& save) {
  return run(Operation::Read, page, nullptr, files, save);
}
TransferRun CommandContext::write(int page, const std::vector<std::string>& files) {
  return run(Operation::Write, page, nullptr, files);
}
TransferRun CommandContext::clear(int page, const OperatorPasswords& passwords) {
  return run(Operation::Clear, page, &passwords, {});
}

// Gives the total for the progress display. A range of 5:20 gives 20 - 5 + 1 = 16 records; a clear
// ignores the range, and an interval that fails its check falls back to the whole table.
int CommandContext::recordsOf(Operation operation, int page) const {
  if (isParameterPage(page)) return 1;
  if (operation != Operation::Clear && options_.range && page == kArticlesPage) {
    const auto checked = checkCodingInterval(*options_.range);
    if (auto* range = std::get_if<TransferRange>(&checked)) return range->lastRow - range->firstRow + 1;
  }
  return tableInfo(page).records;
}

// Runs one transfer from setup to record. The front end is configured first, then the remembered
// copy is loaded, the engine runs, the copy is updated, and the outcome is settled before
// messages, saving and the journal entry use it. Keep that order: each later step reads what the
// earlier ones left in the result.
TransferRun CommandContext::run(Operation operation, int page, const OperatorPasswords* passwords,
                                const std::vector<std::string>& files, const std::function<ExitCode()>& save) {
  TransferRun run;
  frontEnd_->setActivePage(page);
  CodingIntervalInput interval;
  if (operation != Operation::Clear && page == kArticlesPage && options_.range) interval = *options_.range;
  // Set for every transfer, even when empty, so that an articles interval from an earlier one does
  // not stay in force for another table.
  frontEnd_->setCodingInterval(interval);
  const bool onlyChanged = operation == Operation::Write && (work_->copy || options_.changed);
  frontEnd_->setOnlyChangedRecords(onlyChanged);
  // Ctrl-C during the probe or a parameter page: nothing more is started,
  // and the journal and the report say so.
  if (interruptRequested()) {
    run.result.outcome = TransferOutcome::Aborted;
    run.stopped = true;
    work_->planned.clear();
    record(operation, page, run, files);
    return run;
  }

  TransferEngineOptions engineOptions;
  if (passwords) engineOptions.passwords = [copy = *passwords] { return copy; };
  // What this register was last seen to hold, kept between runs: every grid
  // transfer brings it up to date.
  std::optional<RememberedCopy> remembered;
  if (isGridPage(page)) {
    remembered.emplace(rememberedCopy());
    if (const std::string problem = remembered->load(page); !problem.empty()) console_.error(problem);
    // A run that dies half-way must leave nothing stale behind.
    if (operation != Operation::Read) {
      if (const std::string problem = remembered->forgetOnDisk(page); !problem.empty()) {
        console_.error("the remembered copy cannot be forgotten, so nothing is sent: " + problem);
        run.result.outcome = TransferOutcome::BadSetting;
        return run;
      }
    }
  }
  // The engine brings the register's copy (its own OLD) up to date as it writes.
  RegisterCopy* old = operation == Operation::Write && work_->copy ? &*work_->copy : nullptr;
  // The engine takes one copy, and a given OLD goes before the remembered one. The remembered copy
  // then learns from OLD after the run.
  if (old)
    engineOptions.copy = old;
  else if (remembered)
    engineOptions.copy = &remembered->copy();
  TransferEngine engine(state_, *frontEnd_, work_->workspace, engineOptions);

  // Indexed by the value of operation, so the words must stay in the order of the enumerators.
  static const char* const verbs[] = {"read", "write", "clear"};
  progress_.begin(std::string(verbs[int(operation)]) + " " + tableInfo(page).name, recordsOf(operation, page));
  frontEnd_->beginRun(recordsOf(operation, page));
  switch (operation) {
    case Operation::Read: run.result = engine.read(); break;
    case Operation::Write: run.result = engine.write(); break;
    case Operation::Clear: run.result = engine.clear(); break;
  }
  progress_.end();
  if (remembered) {
    if (operation == Operation::Read) run.registerCopy = remembered->copy();
    if (old) remembered->learnFrom(*old, page, run.result.transferred);
    if (const std::string problem = remembered->endTransfer(page, operation == Operation::Clear); !problem.empty())
      console_.error("the remembered copy was not saved: " + problem);
  }

  // A clear reports the records it gave up in its own result; for a read or a write the front end
  // has collected them.
  run.failed = operation == Operation::Clear ? run.result.givenUp : frontEnd_->takeFailedRecords();
  run.stopped = frontEnd_->stopped() || interruptRequested();
  run.stoppedAnswering = frontEnd_->stoppedAnswering();
  // --on-error=abort does not try the device again: the run ended where the
  // system said that it is gone, after one call, not ten.
  // The engine closed the port when it could not open it again.
  if (run.result.outcome == TransferOutcome::DeviceLost) portOpen_ = false;
  // The front end saw the device go although the engine ended with another outcome, so the outcome
  // is corrected here. If record 40 was the one, it becomes the lost record and leaves the failed
  // list. This has to follow the portOpen_ test above: in this case the engine did not close the
  // port, so portOpen_ stays true.
  if (const int gone = frontEnd_->portGoneAt(); gone > 0 && run.result.outcome != TransferOutcome::DeviceLost) {
    run.result.outcome = TransferOutcome::DeviceLost;
    run.result.lost = LostConnection{gone, kDeviceGoneText};
    std::erase(run.failed, gone);
  }
  if (run.result.outcome == TransferOutcome::DeviceLost) {
    lose(lostText(*run.result.lost));
    // The record where the device went had its one call, not ten.
    std::erase(run.failed, run.result.lost->record);
  }
  work_->planned.clear();
  reportEngineMessages(frontEnd_->takeMessages(), run, operation);
  const auto outcome = run.result.outcome;
  // An aborted or lost transfer never calls save. The call comes before record(), so the entry can
  // include how the saving went.
  if (save && (outcome == TransferOutcome::Completed || outcome == TransferOutcome::CompletedWithGaps))
    run.saved = save();
  record(operation, page, run, files);
  return run;
}

// The copy is filed by device and register number. A selected port without a device path is filed
// under its name instead.
RememberedCopy CommandContext::rememberedCopy() const {
  std::string device = portDevice();
  // Not connected (diff --remembered): the port is looked up all the same.
  if (device.empty()) {
    const auto selection = selectPort(options_.port);
    if (const auto* port = std::get_if<PortSelection>(&selection))
      device = port->device.empty() ? port->name : port->device;
  }
  return RememberedCopy(rememberedCopyFolder(device, options_.ecr));
}

}  // namespace ks
