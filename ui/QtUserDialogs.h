#pragma once
// The dialog seam as the program shows it: Qt message boxes, the program's
// own About window and error dialog, and Qt file dialogs.

#include <QPointer>

#include "ui/UserDialogs.h"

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
  ErrorDialogChoice errorDialog(const QString& cause) override;
  void aboutWindow() override;
  std::optional<QString> openFileName(const FileDialogRequest& request) override;
  std::optional<QString> saveFileName(const FileDialogRequest& request) override;
  std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;
  void problemList(const QString& title, const QString& text, const QStringList& entries,
                   std::function<void(int entry)> onChosen) override;
  std::optional<ScanPoint> scanDialog(const QString& portName, const ScanRunner& run) override;

 private:
  QPointer<QWidget> owner_;
  QPointer<TForm2> about_;
  QPointer<TForm3> error_;
  QPointer<QWidget> problems_;
};

// A filter of description and pattern pairs separated by "|" as Qt's file
// dialogs take it: one entry per pair, its patterns in parentheses. File names
// on this system are case-sensitive, so each pattern also matches its other
// case (*.ART and *.art), and "*.*" matches every file, with a dot or not.
QStringList qtFileFilters(const QString& filter);

}  // namespace ks
