// The connection panel (Button5, "Подключить" / "Отключить") and Stop
// (Button6).

#include <QAction>
#include <QAbstractAnimation>
#include <QComboBox>
#include <QGuiApplication>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>

#include "link/Ecr.h"
#include "link/LinkFailureText.h"
#include "ui/PanelRules.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

const QString kConnect = QStringLiteral("Подключить");
const QString kDisconnect = QStringLiteral("Отключить");
const QString kNotConnected = QStringLiteral("Не подключена");
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);

QStringList itemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items.append(box->itemText(i));
  return items;
}

}  // namespace

int TForm1::panelPort() const { return panelPortNumber(itemsOf(ComboBox1), ComboBox1->currentText()); }

int TForm1::panelSpeed() const { return ks::panelSpeed(ComboBox2->currentText()); }

int TForm1::panelRegister() const { return panelRegisterNumber(itemsOf(ComboBox3), ComboBox3->currentText()); }

void TForm1::setStatus(const QString& text, const QColor& colour) {
  Label3->setText(text);
  QPalette palette = Label3->palette();
  palette.setColor(QPalette::WindowText, colour);
  Label3->setPalette(palette);
}

void TForm1::setTransferButtonsEnabled(bool enabled) {
  for (QPushButton* button : {Button4, Button9, Button8}) button->setEnabled(enabled);
}

void TForm1::setSelectorsEnabled(bool enabled) {
  for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) box->setEnabled(enabled);
  // A scan reopens the port at every speed: not while connected.
  ScanAction->setEnabled(enabled);
}

void TForm1::showNotConnected() {
  setStatus(kNotConnected, kRed);
  Label3->setToolTip(QString());
}

void TForm1::showDisconnected(const QString& reason) {
  Button5->setEnabled(true);
  setTransferButtonsEnabled(false);
  setSelectorsEnabled(true);
  showNotConnected();
  Label3->setToolTip(reason);
  Button5->setText(kConnect);
}

void TForm1::connectionLost(const std::string& reason) {
  // The port could not be opened again, so nothing of it is left open.
  openedPort_ = 0;
  // The copy goes once the transfer has saved what it learnt.
  showDisconnected(QString::fromStdString(reason));
  repaint();
}

void TForm1::watchLine() {
  // The system's notice comes inside the port's own notification, where the
  // link must not be called: the panel acts once it has returned.
  EcrWhenLost([this](const std::string& reason) {
    lostReason_ = QString::fromStdString(reason);
    QMetaObject::invokeMethod(this, [this] { noticeLostLine(); }, Qt::QueuedConnection);
  });
}

void TForm1::noticeLostLine() {
  // A transfer learns it at its next record and ends by itself; this comes
  // again when it has. A probe fails by itself.
  if (transferRunning_ || ecrNumber <= 0 || !EcrDeviceLost()) return;
  const QString reason = lostReason_.isEmpty()
                             ? QString::fromStdString(linkFailureText(LineFault::Lost, EcrPortDevice(), {}))
                             : lostReason_;
  // The lost port is closed without a word on the line; the connection is over.
  if (openedPort_ != 0) EcrClosePort(openedPort_);
  openedPort_ = 0;
  ecrNumber = -1;
  remembered_.copy().forgetAll();
  lostReason_.clear();
  showDisconnected(reason);
}

void TForm1::showSearching(bool searching) {
  if (searching) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setRange(0, 0);  // Qt's busy indicator
  } else {
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    stopBarAnimation();
    QGuiApplication::restoreOverrideCursor();
  }
}

// The style animates a busy or running bar with an animation object of the
// bar's own, and stops it only when it paints a bar with something in it: an
// empty bar would keep the animation, and a timer with it, running for ever.
void TForm1::stopBarAnimation() {
  for (QAbstractAnimation* animation : ProgressBar1->findChildren<QAbstractAnimation*>()) delete animation;
}

void TForm1::disconnectPort() {
  remembered_.copy().forgetAll();
  EcrClosePort(panelPort());
  if (openedPort_ != 0) EcrClosePort(openedPort_);
  openedPort_ = 0;
  showDisconnected(QString());
  ecrNumber = -1;
  repaint();
}

void TForm1::Button5Click() {
  if (transferRunning_) {
    // The transfer ends after its current record, as with Stop; then the
    // port is closed. (Closed now, each remaining record would fail.)
    if (Button5->text() == kDisconnect) {
      afterTransfer_ = AfterTransfer::Disconnect;
      abortRequested = true;
    }
    return;
  }
  if (Button5->text() == kDisconnect) {
    disconnectPort();
    return;
  }
  // A typing slip in the register number is not a register that is absent.
  if (const QString refusal = registerNumberRefusal(itemsOf(ComboBox3), ComboBox3->currentText());
      !refusal.isEmpty()) {
    dialogs_->messageBox(refusal, QStringLiteral("Ошибка подключения"), DialogIcon::Information, DialogButtons::Ok);
    return;
  }
  const int port = panelPort();
  EcrClosePort(port);
  // After a probe that found no register the port stays open while the
  // selectors are free again: a port chosen since then must not leave the
  // earlier one open (and locked) behind.
  if (openedPort_ != 0 && openedPort_ != port) EcrClosePort(openedPort_);
  openedPort_ = 0;
  // Whatever comes next (no register, or one that may have another number)
  // takes nothing of the last one's copy.
  remembered_.copy().forgetAll();

  const int speed = panelSpeed();
  // COMn is looked up here, once: the connection keeps this device for
  // every reopen, whatever is plugged in later.
  const int opened = EcrOpenPort(port, speed);
  if (port >= 1 && port <= ComboBox1->count() && !EcrPortDevice().empty())
    ComboBox1->setItemData(port - 1, QString::fromStdString(EcrPortDevice()), Qt::ToolTipRole);
  if (opened < 0) {
    dialogs_->messageBox(openFailureText(opened, port, speed, QString::fromStdString(EcrLastErrorText())),
                         QStringLiteral("Ошибка подключения"), DialogIcon::Information, DialogButtons::Ok);
    return;
  }
  ComboBox1->setToolTip(ComboBox1->itemData(port - 1, Qt::ToolTipRole).toString());
  openedPort_ = port;
  lostReason_.clear();
  // The probe blocks the window for up to about 7 seconds; the status must
  // stand meanwhile, and the window shows that it is searching.
  setStatus(QStringLiteral("Порт подключен"), kPurple);
  Label3->setToolTip(QString());
  repaint();

  const int number = panelRegister();
  showSearching(true);
  const int32_t probed = EcrProbe(number);
  showSearching(false);
  if (probed < 0) {
    Button5->setEnabled(true);
    setTransferButtonsEnabled(false);
    showNotConnected();
    dialogs_->messageBox(QStringLiteral("Касса не обнаружена"), QStringLiteral("Предупреждение"), DialogIcon::Error,
                         DialogButtons::Ok);
    ecrNumber = -1;
    return;
  }
  setStatus(QStringLiteral("KS-740R подключена"), kGreen);
  ecrNumber = number;
  takeRememberedCopy(number);
  setTransferButtonsEnabled(true);
  setSelectorsEnabled(false);
  Button5->setText(kDisconnect);
}

void TForm1::Button6Click() {
  abortRequested = true;
  // In the middle of a record's exchange the release would cut into it.
  if (waitingOnLine_) {
    stopPending_ = true;
    return;
  }
  EcrStop();
}

}  // namespace ks
