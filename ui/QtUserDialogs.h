#pragma once
// The dialog seam as the program shows it: Qt message boxes, the program's
// own About window and error dialog, and Qt file dialogs.

#include <QPointer>

#include "ui/UserDialogs.h"

class QMessageBox;
class QWidget;

namespace ks {

class TForm2;
class TForm3;

class QtUserDialogs : public UserDialogs {
 public:
  // `owner` parents the boxes. The About window and the error dialog are the
  // ones created at start-up; when not given, they are created on first use.
  explicit QtUserDialogs(QWidget* owner, TForm2* about = nullptr, TForm3* error = nullptr);

  DialogAnswer messageBox(const QString& text, const QString& caption, DialogIcon icon,
                          DialogButtons buttons) override;
  ErrorDialogChoice errorDialog(const QString& cause, ErrorDialogKind kind) override;
  void aboutWindow() override;
  std::optional<QString> openFileName(const FileDialogRequest& request) override;
  std::optional<QString> saveFileName(const FileDialogRequest& request) override;
  std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
  void problemList(const QString& title, const QString& text, const QStringList& entries,
                   std::function<void(int entry)> onChosen) override;
  std::optional<ScanPoint> scanDialog(const QString& portName, const ScanRunner& run) override;
  void closeProblemList() override;

 private:
  QPointer<QWidget> owner_;
  QPointer<TForm2> about_;
  QPointer<TForm3> error_;
  QPointer<QWidget> problems_;
};

// Widens a message box so that its caption is not cut in the title bar: the
// window manager draws it in a bold font, beside its own buttons.
void fitCaption(QMessageBox& box);

// Where a window of `size` goes beside the main window's frame `main` on a
// screen whose free area is `screen`: to its right, else to its left, else
// against the screen's right edge (over the main window's right part, away
// from the grids' first columns).
QPoint besideWindow(const QRect& main, const QSize& size, const QRect& screen);

// A filter of description and pattern pairs separated by "|" as Qt's file
// dialogs take it: one entry per pair, its patterns in parentheses. File names
// on this system are case-sensitive, so each pattern also matches its other
// case (*.ART and *.art), and "*.*" matches every file, with a dot or not.
QStringList qtFileFilters(const QString& filter);

}  // namespace ks
