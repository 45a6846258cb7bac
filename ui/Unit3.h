#pragma once
// TForm3, the read/write error dialog: after ten failed attempts at a record
// the operator chooses to skip the record, try it again or end the whole
// operation. The dialog only reports the choice; raiseErrorFlag turns it into
// the one flag of the transfer state that the transfers act on.

#include <QDialog>

#include "transfer/TransferState.h"
#include "ui/UserDialogs.h"

class QLabel;
class QPushButton;

namespace ks {

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Shows the dialog modally with `cause` (which record failed and why) on
  // the line under the label; the operator's choice, Closed for the close box
  // or Escape. For a port that is gone it says so and offers "Повторить" and
  // "Прервать" (Abort) only.
  ErrorDialogChoice ask(const QString& cause, ErrorDialogKind kind = ErrorDialogKind::RecordFailed);
  ErrorDialogChoice choice() const { return choice_; }

  QLabel* Label1;
  QLabel* Label2;  // the record and the cause of its failure
  QPushButton* Button1;  // "Пропустить"
  QPushButton* Button3;  // "Повторить"
  QPushButton* Button2;  // "Завершить операцию"; "Прервать" for a port that is gone

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void choose(ErrorDialogChoice choice);
  // Sizes the labels and the window to the texts (shown before each ask).
  void fitToText();
  int buttonShift_ = 0;
  ErrorDialogChoice choice_ = ErrorDialogChoice::Closed;
};

// Raises the flag that stands for the choice: skipRequested, retryRequested
// or abortRequested; none for Closed. Returns true for Abort, after which the
// articles grid accepts editing again.
bool raiseErrorFlag(ErrorDialogChoice choice, TransferState& state);

}  // namespace ks
