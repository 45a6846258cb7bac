#pragma once
// A front end for the transfer engine that plays the operator from a script
// and records what the window would have shown: messages, the counter, the
// progress bar, the top rows, the controls switched, the grid locks.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "transfer/TransferFrontEnd.h"
#include "transfer/TransferState.h"

namespace ks {

enum class DialogAnswer { Skip, Retry, Abort, CloseBox };

class ScriptedFrontEnd : public TransferFrontEnd {
 public:
  explicit ScriptedFrontEnd(TransferState& state) : state_(&state) {}

  // Script.
  int page = 0;
  CodingIntervalInput interval;
  bool confirmAnswer = true;
  std::deque<DialogAnswer> dialogAnswers;  // an empty script closes the dialog
  int port = 1;
  int speed = 115200;
  // Runs at each pass of the loops, before the record (pass 1, 2, ...).
  std::function<void(int pass)> onPendingMessages;

  // Record.
  std::vector<std::pair<MessageKind, std::string>> messages;
  std::vector<std::string> confirmations;
  std::vector<std::string> counterTexts;  // every text set, "" included
  std::vector<std::pair<TransferControl, bool>> controlChanges;
  std::map<int, bool> gridEditable;
  std::map<int, int> topRow;
  std::vector<int> articlesTopRows;  // every top row set on the articles page
  int progressMaximum = -1;
  int progressPosition = 0;
  int passes = 0;
  int errorDialogs = 0;
  int repaints = 0;

  // The enabled state last set for a control, if any call set it.
  std::optional<bool> enabled(TransferControl control) const {
    std::optional<bool> state;
    for (const auto& [c, on] : controlChanges)
      if (c == control) state = on;
    return state;
  }

  void processPendingMessages() override {
    ++passes;
    if (onPendingMessages) onPendingMessages(passes);
  }
  void repaint() override { ++repaints; }
  void showMessage(MessageKind kind, const std::string& text) override { messages.emplace_back(kind, text); }
  bool confirm(const std::string& text) override {
    confirmations.push_back(text);
    return confirmAnswer;
  }
  // The dialog raises at most one flag, as the window's dialog does.
  void showErrorDialog() override {
    ++errorDialogs;
    DialogAnswer answer = DialogAnswer::CloseBox;
    if (!dialogAnswers.empty()) {
      answer = dialogAnswers.front();
      dialogAnswers.pop_front();
    }
    if (answer == DialogAnswer::Skip) state_->skipRequested = true;
    if (answer == DialogAnswer::Retry) state_->retryRequested = true;
    if (answer == DialogAnswer::Abort) state_->abortRequested = true;
  }
  void setControlEnabled(TransferControl control, bool on) override { controlChanges.emplace_back(control, on); }
  void setCounterText(const std::string& text) override { counterTexts.push_back(text); }
  void setProgressMaximum(int maximum) override { progressMaximum = maximum; }
  void setProgressPosition(int position) override { progressPosition = position; }
  void advanceProgress() override { ++progressPosition; }
  void setGridEditable(int grid, bool editable) override { gridEditable[grid] = editable; }
  void setTopRow(int grid, int row) override {
    topRow[grid] = row;
    if (grid == 0) articlesTopRows.push_back(row);
  }
  int activePage() const override { return page; }
  CodingIntervalInput codingInterval() const override { return interval; }
  int panelPort() const override { return port; }
  int panelSpeed() const override { return speed; }

 private:
  TransferState* state_;
};

}  // namespace ks
