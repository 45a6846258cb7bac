#pragma once
// The transfer engine's front end on a terminal. There are no controls to
// switch and no one to ask: the command itself is the confirmation, the
// error dialog is answered by --on-error, Ctrl-C stands for the Stop button,
// and the count drives the progress line. Messages the engine shows are kept
// for the command, which reports in its own words.

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/ProgressDisplay.h"
#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferState.h"

namespace ks {

class TerminalFrontEnd : public TransferFrontEnd {
 public:
  TerminalFrontEnd(TransferState& state, OnError onError, ProgressDisplay& progress);

  void setActivePage(int page) { page_ = page; }
  // A run of `records` records starts: once all of them are done, a Ctrl-C
  // no longer stops it (there is nothing left to stop).
  void beginRun(int records) {
    records_ = records;
    steps_ = 0;
    silentInARow_ = 0;
    lastSilent_ = 0;
    stoppedAnswering_ = false;
    portGoneAt_ = 0;
  }
  void setCodingInterval(const CodingIntervalInput& interval) { interval_ = interval; }
  void setOnlyChangedRecords(bool only) { onlyChanged_ = only; }
  // The messages shown since the last call, in order.
  std::vector<std::string> takeMessages();
  // The device records for which the error dialog was asked since the last
  // call, in order: each failed its ten calls.
  std::vector<int> takeFailedRecords();
  // True once Ctrl-C has been acted on (abortRequested raised, line released).
  bool stopped() const { return stopped_; }
  // --on-error=skip: this many records in a row without any answer end the
  // run; a register that stopped answering would cost a quarter of a minute
  // for each of its records.
  static constexpr int kSilentRecords = 3;
  // True when the run ended because the register stopped answering.
  bool stoppedAnswering() const { return stoppedAnswering_; }
  // The device record at which --on-error=abort ended the run on a device the
  // system reports gone; 0 when it did not.
  int portGoneAt() const { return portGoneAt_; }

  void processPendingMessages() override;
  void repaint() override {}
  void showMessage(MessageKind kind, const std::string& text) override;
  bool confirm(const std::string& text) override;
  void showErrorDialog(const RecordFailure& failure) override;
  void showRetry(const RecordFailure& failure, int attempt) override;
  // The command says it, from the transfer's result.
  void connectionLost(const std::string&) override {}
  void setControlEnabled(TransferControl, bool) override {}
  void setCounterText(const std::string&) override {}
  void setProgressMaximum(int) override {}
  void setProgressPosition(int) override {}
  void advanceProgress() override;
  void setGridEditable(int, bool) override {}
  void setTopRow(int, int) override {}
  int activePage() const override { return page_; }
  CodingIntervalInput codingInterval() const override { return interval_; }
  bool onlyChangedRecords() const override { return onlyChanged_; }

 private:
  TransferState& state_;
  OnError onError_;
  ProgressDisplay& progress_;
  int page_ = 0;
  int records_ = 0;
  int steps_ = 0;
  CodingIntervalInput interval_;
  bool onlyChanged_ = false;
  bool stopped_ = false;
  int silentInARow_ = 0;
  int lastSilent_ = 0;
  bool stoppedAnswering_ = false;
  int portGoneAt_ = 0;
  std::vector<std::string> messages_;
  std::vector<int> failedRecords_;
};

}  // namespace ks
