#pragma once
// A scripted stand-in for the window's dialog seam (ui/UserDialogs.h), for
// window tests: install it with TForm1::setDialogs, queue the answers the
// operator would give, run the handler, then read what was shown.
//
//   auto* dialogs = ks::test::installScriptedDialogs(form);
//   dialogs->answers.push_back(ks::DialogAnswer::Yes);
//   form.Button4Click();
//   QCOMPARE(dialogs->shown.at(0).text, QString("..."));
//
// A box with no queued answer gets the default: Ok for an OK box, Cancel or
// No where the box has them. The error dialog answers from errorChoices
// (Closed when empty); the file dialogs from fileNames (cancel when empty).
// `onShow`, when set, runs as each box is "on screen", which is how a test
// acts in the middle of a handler (the window is still inside it).

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/UserDialogs.h"

namespace ks::test {

struct ShownBox {
  QString text;
  QString caption;
  DialogIcon icon = DialogIcon::None;
  DialogButtons buttons = DialogButtons::Ok;
};

enum class ShownKind { MessageBox, ErrorDialog, AboutWindow, OpenDialog, SaveDialog, TextQuestion, ProblemList, ScanDialog };

class ScriptedDialogs : public UserDialogs {
 public:
  // What was shown, in order.
  std::vector<ShownBox> shown;                 // message boxes only
  std::vector<ShownKind> sequence;             // every box and dialog
  std::vector<FileDialogRequest> fileRequests;  // open and save dialogs
  int errorDialogs = 0;
  std::vector<QString> errorCauses;  // the error dialog's line under its label
  std::vector<ErrorDialogKind> errorKinds;
  int aboutWindows = 0;

  // Answers, consumed front first.
  std::deque<DialogAnswer> answers;
  std::deque<ErrorDialogChoice> errorChoices;
  std::deque<std::optional<QString>> fileNames;
  std::deque<std::optional<QString>> textAnswers;  // askText; cancel when empty

  // askText: the titles asked, in order.
  QStringList textQuestions;
  // problemList: the last list shown and its double-click; whether it is
  // shown still (closeProblemList closes it).
  bool problemListOpen = false;
  QString problemText;
  QStringList problemEntries;
  std::function<void(int)> chooseProblem;
  std::function<void(ShownKind)> onShow;
  // scanDialog: what the operator does in it (runs the scan, picks a line);
  // nothing chosen when not set.
  std::function<std::optional<ScanPoint>(const QString& portName, const ScanRunner& run)> onScan;

  DialogAnswer messageBox(const QString& text, const QString& caption, DialogIcon icon,
                          DialogButtons buttons) override {
    shown.push_back({text, caption, icon, buttons});
    note(ShownKind::MessageBox);
    if (!answers.empty()) return take(answers);
    if (buttons == DialogButtons::YesNo || buttons == DialogButtons::NoYes) return DialogAnswer::No;
    if (buttons == DialogButtons::OkCancel || buttons == DialogButtons::SaveDiscardCancel) return DialogAnswer::Cancel;
    return DialogAnswer::Ok;
  }

  ErrorDialogChoice errorDialog(const QString& cause, ErrorDialogKind kind) override {
    ++errorDialogs;
    errorCauses.push_back(cause);
    errorKinds.push_back(kind);
    note(ShownKind::ErrorDialog);
    return errorChoices.empty() ? ErrorDialogChoice::Closed : take(errorChoices);
  }

  void aboutWindow() override {
    ++aboutWindows;
    note(ShownKind::AboutWindow);
  }

  std::optional<QString> openFileName(const FileDialogRequest& request) override {
    fileRequests.push_back(request);
    note(ShownKind::OpenDialog);
    return fileNames.empty() ? std::nullopt : take(fileNames);
  }

  std::optional<QString> saveFileName(const FileDialogRequest& request) override {
    fileRequests.push_back(request);
    note(ShownKind::SaveDialog);
    return fileNames.empty() ? std::nullopt : take(fileNames);
  }

  std::optional<QString> askText(const QString& title, const QString&, const QString&) override {
    textQuestions.append(title);
    note(ShownKind::TextQuestion);
    return textAnswers.empty() ? std::nullopt : take(textAnswers);
  }

  void problemList(const QString&, const QString& text, const QStringList& entries,
                   std::function<void(int)> onChosen) override {
    problemListOpen = true;
    problemText = text;
    problemEntries = entries;
    chooseProblem = std::move(onChosen);
    note(ShownKind::ProblemList);
  }

  std::optional<ScanPoint> scanDialog(const QString& portName, const ScanRunner& run) override {
    note(ShownKind::ScanDialog);
    return onScan ? onScan(portName, run) : std::nullopt;
  }
  void closeProblemList() override { problemListOpen = false; }

  // Texts of the message boxes shown, in order.
  QStringList texts() const {
    QStringList all;
    for (const ShownBox& box : shown) all.append(box.text);
    return all;
  }

 private:
  template <typename T>
  static T take(std::deque<T>& queue) {
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
  void note(ShownKind kind) {
    sequence.push_back(kind);
    if (onShow) onShow(kind);
  }
};

// Installs a fresh scripted seam into a window that has setDialogs (TForm1)
// and returns it; the window owns it.
template <typename Window>
ScriptedDialogs* installScriptedDialogs(Window& window) {
  auto dialogs = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs* raw = dialogs.get();
  window.setDialogs(std::move(dialogs));
  return raw;
}

}  // namespace ks::test
