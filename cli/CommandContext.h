#pragma once
// What the commands share: the options, the messages, the table workspace,
// the connection to the register and the transfer engine with its terminal
// front end. The port is closed with its release sequence when the context
// ends, whatever happened.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/Console.h"
#include "cli/ExitCode.h"
#include "cli/PortSelection.h"
#include "cli/ProgressDisplay.h"
#include "cli/RegisterWork.h"
#include "transfer/OperationRecord.h"
#include "transfer/RememberedCopy.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferState.h"

namespace ks {

class TraceFile;
class TerminalFrontEnd;

// What a file of the command needed or holds that a script should know:
// numbers read without their thousands separators ("numbers_converted"),
// rows of a CSV saved that would not read back ("rows_not_read_back").
struct FileNote {
  std::string file;
  std::string kind;
  std::string text;  // the message as stderr shows it
  bool operator==(const FileNote&) const = default;
};

// One transfer as the command sees it.
struct TransferRun {
  TransferResult result;
  // Device records that failed their ten calls where the window would show
  // its error dialog, in order (for a clear: the records it gave up).
  std::vector<int> failed;
  bool stopped = false;  // Ctrl-C came before or during the transfer
  bool stoppedAnswering = false;  // --on-error=skip gave up on a silent register
  // A read of a grid table: the register's records as its replies gave them
  // (a record that failed is not held).
  std::optional<RegisterCopy> registerCopy;
  // A read given a save: how saving its file went (Done when it was saved).
  ExitCode saved = ExitCode::Done;
};

class CommandContext {
 public:
  explicit CommandContext(const CliOptions& options);
  ~CommandContext();
  CommandContext(const CommandContext&) = delete;
  CommandContext& operator=(const CommandContext&) = delete;

  const CliOptions& options() const { return options_; }
  const Console& console() const { return console_; }
  TableWorkspace& workspace() { return work_->workspace; }

  // Says what is wrong, and keeps it as the register's refusal for the
  // report; returns ExitCode::Usage.
  ExitCode usage(const std::string& text);

  // Starts the trace, opens the port and probes the register, as the
  // connection panel does. Done; Usage or NoRegister after saying why.
  // Done also when Ctrl-C came during the probe, whether the register
  // answered or not: every transfer then ends as stopped.
  ExitCode connect();
  // The part of connect() before the port is opened: checks `speeds`,
  // resolves --port (then portSelection() holds it) and starts the trace.
  // Done, or Usage after saying why.
  ExitCode preparePort(const std::vector<int>& speeds);
  const PortSelection& portSelection() const { return port_; }
  // Closes the port with its release sequence; harmless when none is open.
  // While the port is held open for several registers, only ends the
  // register's part.
  void disconnect();
  // --ecr LIST: the port stays open from one register to the next until
  // released; release closes it.
  void holdPortOpen(bool hold);
  bool portOpen() const { return portOpen_; }
  // The register the next command works on, with its arguments (backup and
  // restore take their own subfolder): a fresh workspace and register copy,
  // and in a series (`named`) every message names it.
  void beginRegister(int ecr, const std::vector<std::string>& arguments, bool named);
  void endRegister(ExitCode code);
  // A register of the series that the run did not come to.
  void notReached(int ecr);
  // Its journal line: the command with these arguments was not run on it,
  // for `reason`.
  void journalNotReached(int ecr, const std::vector<std::string>& arguments, const std::string& reason) const;
  const std::vector<RegisterReport>& reports() const { return reports_; }
  void clearReports() { reports_.clear(); }
  void addReport(RegisterReport report) { reports_.push_back(std::move(report)); }
  // A note about a file, for the JSON report (once, however many registers
  // the file goes to). The caller says it on stderr.
  void noteFile(FileNote note);
  const std::vector<FileNote>& fileNotes() const { return fileNotes_; }
  // True once the port's device was lost: nothing more can be sent, and a
  // series ends.
  bool deviceLost() const { return deviceLost_; }
  // How it was lost (or could not be opened), as said.
  const std::string& lostReason() const { return lostReason_; }
  // The transfers the command is about to make, for the journal when the
  // register cannot be reached: each gets its line all the same.
  void plan(const std::string& operation, int page, const std::vector<std::string>& files = {});
  // The port as the messages name it; valid after connect().
  const std::string& portName() const { return port_.name; }
  // The device path, for the journal and the report; the name when COMn has none.
  const std::string& portDevice() const { return port_.device.empty() ? port_.name : port_.device; }

  // True once Ctrl-C has come: a command of several tables starts no other.
  bool stopRequested() const;

  // The range of a read or write of `page`: --range on the articles page,
  // otherwise the whole table. The error text when --range cannot be used.
  std::optional<std::string> rangeError(int page) const;

  // `files`: the table files the transfer reads from or writes to, for the
  // journal and the report.
  // A read's `save` writes the file; it is called when the read ran to the
  // end, before the journal and the report are told how the read ended.
  TransferRun read(int page, const std::vector<std::string>& files = {},
                   const std::function<ExitCode()>& save = {});
  TransferRun write(int page, const std::vector<std::string>& files = {});
  TransferRun clear(int page, const OperatorPasswords& passwords);

  // The register's table `page` was compared with `file`, after a read of it
  // or with its remembered copy: these records differ (for the JSON report).
  void noteDifferences(int page, const std::string& file, std::vector<RecordDifference> differences);
  // The remembered copy of this register (the one connected to).
  RememberedCopy rememberedCopy() const;

  // From now on a write to this register sends only the records that
  // differ from `copy`, taken from `file`.
  void compareWith(RegisterCopy copy, const std::string& file);
  // The file of compareWith; empty when every record is written.
  const std::string& registerCopyFile() const { return work_->copyFile; }

  // Says how a transfer ended when it did not end well, and gives its exit
  // code: Done only for a complete transfer, and one that Ctrl-C stopped
  // after its last record counts as complete unless `moreToDo` (a command
  // of several tables that now ends early). `done` is the past participle
  // for the messages: "read", "written", "cleared".
  ExitCode report(const TransferRun& run, int page, const std::string& done, bool moreToDo = false) const;

  // Whether a command of several tables goes on to the next one: not after
  // Ctrl-C or a stopped run; after a parameter table whose record failed
  // only with --on-error=skip.
  bool goesOn(const TransferRun& run) const;

 private:
  enum class Operation { Read, Write, Clear };
  ExitCode probe();
  // The register was not reached, for `why`: the reason said, and a journal
  // line for each planned transfer.
  ExitCode unreachable(Unreachable why, const std::string& reason);
  // Nothing more can be sent on this line; returns `reason`.
  const std::string& lose(const std::string& reason);
  // Where a lost device is reported: the device and why.
  std::string lostText(const LostConnection& lost) const;
  TransferRun run(Operation operation, int page, const OperatorPasswords* passwords,
                  const std::vector<std::string>& files, const std::function<ExitCode()>& save = {});
  void record(Operation operation, int page, const TransferRun& run, const std::vector<std::string>& files);
  int recordsOf(Operation operation, int page) const;
  void reportEngineMessages(const std::vector<std::string>& shown, const TransferRun& run,
                            Operation operation) const;

  CliOptions options_;
  Console console_;
  std::unique_ptr<RegisterWork> work_;
  TransferState state_;
  ProgressDisplay progress_;
  std::unique_ptr<TerminalFrontEnd> frontEnd_;
  std::unique_ptr<TraceFile> trace_;
  PortSelection port_;
  bool portOpen_ = false;
  bool holdPort_ = false;
  bool deviceLost_ = false;
  std::string lostReason_;
  std::vector<RegisterReport> reports_;
  std::vector<FileNote> fileNotes_;
};

}  // namespace ks
