#pragma once
// Every box and dialog the main window opens goes through this one small
// interface, which the window owns. The program installs the Qt implementation
// (QtUserDialogs); tests install a scripted one that records what would have
// been shown and returns prepared answers, so no test has to chase a modal
// window with timers.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "link/Scan.h"

namespace ks {

// Runs a scan of the line for the scan dialog, telling `listener` as it
// goes: what EcrScan returns, with `result` filled in.
using ScanRunner = std::function<int32_t(ScanListener& listener, ScanResult& result)>;

enum class DialogIcon { None, Information, Warning, Error };
// YesNo has Yes as its default button, NoYes the same buttons with No as
// the default (a question before something that cannot be undone).
enum class DialogButtons { Ok, OkCancel, YesNo, NoYes, SaveDiscardCancel };
// Closing a box with its close box or Escape answers Cancel or No where the
// box has one of them, otherwise Ok.
enum class DialogAnswer { Ok, Cancel, Yes, No, Save, Discard };

// The operator's answer to the read/write error dialog (TForm3).
enum class ErrorDialogChoice {
  Closed,  // the window's close box: no flag
  Skip,    // "Пропустить"
  Retry,   // "Повторить"
  Abort,   // "Завершить операцию"
};

// What the error dialog offers: for a record that failed, "Пропустить",
// "Повторить" and "Завершить операцию"; for a port whose device is gone,
// "Повторить" and "Прервать" only.
enum class ErrorDialogKind { RecordFailed, PortGone };

// What a file dialog (OpenDialog1, SaveDialog1) is asked to show.
struct FileDialogRequest {
  QString title;
  // Description and pattern pairs separated by "|", e.g.
  // "Файлы отделов(*.otd)|*.OTD|Все файлы (*.*)|*.*"; the first pair is
  // selected when the dialog opens.
  QString filter;
  QString defaultExtension;  // "otd", added to a name typed without one (save)
  QString startFolder;       // empty: the dialog's own choice
  QString fileName;          // offered in the name field; may be empty
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A modal message box; returns the button the operator chose. An empty
  // caption gives the program's plain notice caption.
  virtual DialogAnswer messageBox(const QString& text, const QString& caption, DialogIcon icon,
                                  DialogButtons buttons) = 0;
  // The read/write error dialog, modal; `cause` is its line under the label
  // (which record, and why it failed). The caller raises the flag.
  virtual ErrorDialogChoice errorDialog(const QString& cause, ErrorDialogKind kind) = 0;
  // The About window, modal; returns when it has been closed.
  virtual void aboutWindow() = 0;
  // The open and save dialogs: the chosen full path, or nothing on cancel.
  virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
  // A one-line question (find a text, go to a row): the text entered, or
  // nothing when the operator cancelled.
  virtual std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) = 0;
  // A list of problems beside the window, left open while the operator
  // mends them; double-clicking entry i calls onChosen(i). A new list
  // replaces the one shown.
  virtual void problemList(const QString& title, const QString& text, const QStringList& entries,
                           std::function<void(int entry)> onChosen) = 0;
  // The scan dialog of port `portName`, modal: runs `run` and lists what it
  // finds. The register the operator chose to connect to, or nothing.
  virtual std::optional<ScanPoint> scanDialog(const QString& portName, const ScanRunner& run) {
    (void)portName;
    (void)run;
    return std::nullopt;
  }
  // Closes the list of problems, when one is shown (it is out of date).
  virtual void closeProblemList() {}
};

}  // namespace ks
