#pragma once
// What the read, write and clear loops need from a front end: the main window
// implements it with its controls and dialogs, the command-line tool with the
// terminal, tests with a script. The loops drive the controls step by step, so
// each call names one control or one dialog. Texts are UTF-8.

#include <string>
#include <vector>

namespace ks {

struct RecordEncodingProblem;  // transfer/WriteRangeCheck.h

// Controls whose enabled state the transfers switch.
enum class TransferControl {
  Stop,         // Button6
  Read,         // Button9
  Write,        // Button4
  Clear,        // Button8
  Save,         // Button2
  Open,         // Button3
  Close,        // Button1
  About,        // Button10
  PageControl,  // PageControl1
};

enum class MessageKind {
  Plain,      // plain message box, OK button
  Captioned,  // captioned "KS740Cfg", OK button, no icon
};

// Which of the three operations a message is about.
enum class TransferKind { Read, Write, Clear };

// Why the record transaction failed, in the words of the error dialog.
enum class FailureCause {
  NoAnswer,      // the register did not answer
  ErrorReply,    // the register answered with an error reply
  DamagedReply,  // the reply was cut short or damaged
  PortGone,      // the device of the port is gone (pulled, switched off)
};

// A record that failed its series of calls: the device record (1 on a
// parameter page) and the cause of the last failed call.
struct RecordFailure {
  int record = 0;
  FailureCause cause = FailureCause::NoAnswer;
  bool operator==(const RecordFailure&) const = default;
};

// The coding interval group as it stands: CheckBox1, Edit2, Edit3, Edit4.
struct CodingIntervalInput {
  bool use = false;
  std::string first;        // Edit2, "Начало"
  std::string last;         // Edit3, "Конец"
  std::string deviceFirst;  // Edit4, "Номер первой записи в ЭККА:"
};

class TransferFrontEnd {
 public:
  virtual ~TransferFrontEnd() = default;

  // Let every pending window message be handled (Stop, Close, About,
  // Connect/Disconnect act here, between records).
  virtual void processPendingMessages() = 0;
  // Repaint the window now.
  virtual void repaint() = 0;

  virtual void showMessage(MessageKind kind, const std::string& text) = 0;
  // The rows of a grid write that cannot be encoded, found before anything
  // is asked or sent: the first ones, and how many there are in all. By
  // default the first is shown as a plain message.
  virtual void showEncodingProblems(const std::vector<RecordEncodingProblem>& problems, int total);
  // Captioned "KS740Cfg", warning icon, Yes and No. True for Yes.
  virtual bool confirm(const std::string& text) = 0;
  // The read/write error dialog for `failure`, modal. On closing it has
  // raised at most one of skipRequested, retryRequested, abortRequested of
  // the shared state.
  virtual void showErrorDialog(const RecordFailure& failure) = 0;
  // The port could not be opened again after its device was lost: the
  // connection is over (ecrNumber is -1 already). `reason` names the device
  // and what the system said.
  virtual void connectionLost(const std::string& reason) = 0;
  // A record's try `attempt` (2 to 10) is under way because the one before
  // failed for `failure.cause`: the window says so while the line is silent.
  // clearRetry() ends the notice when the record is done or given up. A Stop
  // heard here (abortRequested raised) ends the record's tries at once.
  virtual void showRetry([[maybe_unused]] const RecordFailure& failure, [[maybe_unused]] int attempt) {}
  virtual void clearRetry() {}
  // A confirmation whose default answer is No (an operation that destroys
  // what the register holds); by default the same as confirm().
  virtual bool confirmWithNoDefault(const std::string& text) { return confirm(text); }

  virtual void setControlEnabled(TransferControl control, bool enabled) = 0;
  virtual void setCounterText(const std::string& text) = 0;  // Edit1
  virtual void setProgressMaximum(int maximum) = 0;          // ProgressBar1
  virtual void setProgressPosition(int position) = 0;
  virtual void advanceProgress() = 0;
  virtual void setGridEditable(int page, bool editable) = 0;
  virtual void setTopRow(int page, int row) = 0;

  virtual int activePage() const = 0;
  virtual CodingIntervalInput codingInterval() const = 0;
  // The check box "Только изменённые записи": a grid write sends only the
  // records that differ from the engine's copy of the register.
  virtual bool onlyChangedRecords() const { return false; }
};

}  // namespace ks
