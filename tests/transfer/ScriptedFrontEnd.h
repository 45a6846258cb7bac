#pragma once
// A front end for the transfer engine that plays the operator from a script
// and records what the window would have shown: messages, confirmations, the
// counter, the controls switched, the error dialogs and repaints.

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferState.h"
#include "transfer/WriteRangeCheck.h"

namespace ks {

enum class ErrorDialogAnswer { Skip, Retry, Abort, CloseBox };

class ScriptedFrontEnd : public TransferFrontEnd {
 public:
  explicit ScriptedFrontEnd(TransferState& state) : state_(&state) {}

  // Script.
  int page = 0;
  CodingIntervalInput interval;
  bool confirmAnswer = true;
  bool onlyChanged = false;  // "Только изменённые записи"
  int stopAtPass = 0;        // Stop is pressed during this pass (0: never)
  std::deque<ErrorDialogAnswer> dialogAnswers;  // an empty script closes the dialog

  // Record.
  std::vector<std::pair<MessageKind, std::string>> messages;
  std::vector<std::string> confirmations;
  std::vector<std::string> counterTexts;  // every text set, "" included
  std::vector<std::pair<TransferControl, bool>> controlChanges;
  int passes = 0;
  int errorDialogs = 0;
  std::vector<RecordFailure> failures;  // what each error dialog was shown for
  std::vector<std::string> lostConnections;  // reasons given to connectionLost
  int repaints = 0;
  std::vector<RecordEncodingProblem> problems;  // every list of rows or boxes that cannot be written
  // showRetry: the record, cause and try of each notice; clearRetry calls.
  std::vector<std::pair<RecordFailure, int>> retries;
  int retryClears = 0;
  // Runs at each retry notice, as an operator's click during the try would.
  std::function<void(int attempt)> onRetry;

  void processPendingMessages() override {
    if (++passes == stopAtPass) state_->abortRequested = true;
  }
  void repaint() override { ++repaints; }
  void showMessage(MessageKind kind, const std::string& text) override { messages.emplace_back(kind, text); }
  void showEncodingProblems(const std::vector<RecordEncodingProblem>& listed, int total) override {
    problems.insert(problems.end(), listed.begin(), listed.end());
    TransferFrontEnd::showEncodingProblems(listed, total);
  }
  bool confirm(const std::string& text) override {
    confirmations.push_back(text);
    return confirmAnswer;
  }
  // The dialog raises at most one flag, as the window's dialog does.
  void showErrorDialog(const RecordFailure& failure) override {
    ++errorDialogs;
    failures.push_back(failure);
    ErrorDialogAnswer answer = ErrorDialogAnswer::CloseBox;
    if (!dialogAnswers.empty()) {
      answer = dialogAnswers.front();
      dialogAnswers.pop_front();
    }
    if (answer == ErrorDialogAnswer::Skip) state_->skipRequested = true;
    if (answer == ErrorDialogAnswer::Retry) state_->retryRequested = true;
    if (answer == ErrorDialogAnswer::Abort) state_->abortRequested = true;
  }
  void setControlEnabled(TransferControl control, bool on) override { controlChanges.emplace_back(control, on); }
  void setCounterText(const std::string& text) override { counterTexts.push_back(text); }
  // The bar, the grid locks and the top rows are the window's to show; the
  // window tests look at them.
  void setProgressMaximum(int) override {}
  void setProgressPosition(int) override {}
  void advanceProgress() override {}
  void setGridEditable(int, bool) override {}
  void setTopRow(int, int) override {}
  int activePage() const override { return page; }
  CodingIntervalInput codingInterval() const override { return interval; }
  bool onlyChangedRecords() const override { return onlyChanged; }
  void connectionLost(const std::string& reason) override { lostConnections.push_back(reason); }
  void showRetry(const RecordFailure& failure, int attempt) override {
    retries.emplace_back(failure, attempt);
    if (onRetry) onRetry(attempt);
  }
  void clearRetry() override { ++retryClears; }

 private:
  TransferState* state_;
};

}  // namespace ks
