#pragma once
// The read, write and clear operations over a table of the register, with
// their single-record steps. One engine serves every front end: the main
// window drives it from its three transfer buttons, the command-line tool
// from its commands. The engine runs on the caller's thread; between records
// it lets the front end handle pending messages, which is where Stop, Close,
// About and Connect/Disconnect act. It talks to the register only through the
// device link (link/Ecr.h) with the port the link has open.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/DefaultRecords.h"
#include "transfer/CodingInterval.h"
#include "transfer/RecordAttempts.h"
#include "transfer/RegisterCopy.h"
#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferState.h"
#include "transfer/WriteRangeCheck.h"
#include "workspace/TableWorkspace.h"

namespace ks {

// How the clear waits between two attempts at a refused record.
using TransferPause = std::function<void(std::chrono::milliseconds)>;
// Where the clear takes the default operator passwords from.
// May throw InvalidOperatorPassword (transfer/OperatorPasswordSettings.h).
using OperatorPasswordSource = std::function<OperatorPasswords()>;

struct TransferEngineOptions {
  TransferPause pause;              // empty: sleep the thread
  OperatorPasswordSource passwords;  // empty: OperatorPasswordSettings::load()
  // What the register holds: kept up to date by every grid read, write and
  // clear, and the reference of a write of only the changed records. None:
  // every record counts as changed.
  RegisterCopy* copy = nullptr;
};

// How an operation ended, for front ends that report more than the messages
// already shown (the command-line tool's exit code).
enum class TransferOutcome {
  NotConnected,      // "ЭККА не подключен"; nothing done
  Declined,          // confirmation answered No; nothing done
  BadInterval,       // coding interval refused; nothing done (see interval)
  UnencodableRecord, // a grid row cannot be encoded; nothing sent (see problem)
  Completed,         // every record of the range transferred
  CompletedWithGaps, // ran to the end, but records were given up (see givenUp)
  Aborted,           // Stop, "Завершить операцию" or incorrect data
  GivenUp,           // parameter page: its one record was given up
  BadSetting,        // a stored default operator password is invalid; nothing sent
  DeviceLost,        // the port's device went and the port could not be opened again (see lost)
};


struct TransferResult {
  TransferOutcome outcome = TransferOutcome::Completed;
  // Device records given up: skipped or closed in the error dialog, or
  // refused ten times during a clear. In record order.
  std::vector<int> givenUp;
  // Device records read, written or cleared, in record order.
  std::vector<int> transferred;
  // A write of only the changed records: the records of the range left out
  // because the register holds them already, and those left out because
  // nothing is known of them (not read, not edited).
  int unchanged = 0;
  int notKnown = 0;
  // BadInterval: the failed check.
  std::optional<CodingIntervalError> interval;
  // UnencodableRecord: the first row that cannot be encoded.
  std::optional<RecordEncodingProblem> problem;
  // A read: device records whose reply held more fields than the table's
  // layout; the fields beyond it were not kept. In record order.
  std::vector<int> moreFields;
  // DeviceLost: the record reached and what the system said.
  std::optional<LostConnection> lost;
  // The last device record transferred (0 for none), for a run that ended
  // early.
  int lastRecordDone = 0;
};

class TransferEngine {
 public:
  TransferEngine(TransferState& state, TransferFrontEnd& frontEnd, TableWorkspace& workspace,
                 TransferEngineOptions options = {});

  // Read the table of the active page from the register (Button9Click).
  TransferResult read();
  // Write the table of the active page into the register (Button4Click).
  TransferResult write();
  // Overwrite the table of the active grid page with its default records
  // (Button8Click).
  TransferResult clear();

  // Single-record steps. Each makes up to 10 attempts at its record; the read
  // and write steps then show the error dialog and act on its answer, the
  // clear pauses 1000 ms between attempts and gives the record up silently.
  // They return true when the record was transferred.

  // Reads device record deviceRecord of grid page `page` into grid row `row`.
  // Incorrect data (more fields than the page has columns) is reported and
  // raises abortRequested.
  bool forReadTable(int page, int row);
  // Reads record 1 of parameter page `page` (5 to 7) into its boxes.
  bool readParameterPage(int page);
  // Writes grid row `row` of page `page` as device record deviceRecord.
  bool forProgram(int page, int row);
  // Writes parameter page `page` (5 to 7) as record 1 of its device table.
  bool writeParameterPage(int page);
  // Writes the default record deviceRecord of grid page `page`; on the
  // operators page it takes the password setting, and may throw
  // InvalidOperatorPassword (clear() checks the setting before it starts).
  bool forClear(int page);

 private:
  static constexpr int kOperatorsPage = 1;
  // Rows of a write that cannot be encoded are listed up to this many.
  static constexpr size_t kListedProblems = 200;

  void beginOperation();
  bool connected();
  bool beginReadOrWrite();
  TransferResult readGrid(int page);
  TransferResult readParameters(int page);
  TransferResult writeGrid(int page);
  TransferResult writeParameters(int page);
  TransferResult clearPage(int page);
  // The range of a grid read or write: the whole table, or on the articles
  // page the coding interval when it is switched on. Shows the refusal and
  // returns nullopt when the interval is refused.
  std::optional<TransferRange> gridRange(int page, TransferResult& refusal);
  TransferResult runGridTransfer(int page, const TransferRange& range, TransferKind kind,
                                 const std::function<bool(int row)>& step);
  // Runs `step` once per row; returns the last device record it transferred.
  int runRecords(int page, const TransferRange& range, bool followTopRow, const std::function<bool(int row)>& step);
  void finishTransfer(int page, const std::string& message, bool unlockPageControl);
  // The end of a transfer whose port could not be opened again: the
  // connection is over, then the one message that says where and why.
  TransferResult endLostConnection(int page, TransferKind kind, bool unlockPageControl, bool grid);
  TransferResult outcome(bool aborted, const std::vector<int>& givenUp) const;
  void noteInCopy(int page, bool done, const std::string& text);
  TransferResult refuseUnencodable(const RecordEncodingProblem& problem);
  const OperatorPasswords& operatorPasswords();
  // Repaints after a record, but at most about 20 times a second and for
  // no more than about 1% of the time: a repaint of the whole window for each
  // of 10000 records would cost more than the records themselves. The texts
  // are in place at once; only the painting waits.
  void repaintPaced();

  TransferState& state_;
  TransferFrontEnd& frontEnd_;
  TableWorkspace& workspace_;
  TransferEngineOptions options_;
  RecordAttempts attempts_;
  std::optional<OperatorPasswords> passwords_;
  std::chrono::steady_clock::time_point nextRepaint_{};
  // The operation in progress: records done, left out as unchanged, and
  // left out as not known.
  std::vector<int> transferred_;
  std::vector<int> moreFields_;
  std::optional<int> unchanged_;
  int notKnown_ = 0;
};

}  // namespace ks
