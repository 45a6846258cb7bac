// The scan of the panel's port from its context menu ("Найти кассы на
// линии…"): the scan dialog lists the registers that answer, and the one
// chosen there is set in the panel and connected as "Подключить" does.

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "link/Ecr.h"
#include "link/LinkFailureText.h"
#include "link/PortList.h"
#include "transfer/ScanJournal.h"
#include "ui/Unit1.h"

namespace ks {

namespace {

// Chooses `text` in `box`: its item when it has one, else the typed text
// (an editable box takes a number beyond its list).
void chooseText(QComboBox* box, const QString& text) {
  const int item = box->findText(text);
  if (item >= 0)
    box->setCurrentIndex(item);
  else
    box->setEditText(text);
}

}  // namespace

void TForm1::scanLine() {
  // Only while nothing is connected: the scan opens the port at speed after
  // speed, which a connection or a transfer must not lose.
  if (transferRunning_ || ecrNumber > 0) return;
  const int port = panelPort();
  const std::string device = port >= 1 && port <= 9 ? portDevice(port) : std::string();
  if (device.empty()) {
    dialogs_->messageBox(QString::fromStdString(noSuchPortText(port < 1 ? 0 : port)),
                         QStringLiteral("Ошибка подключения"), DialogIcon::Information, DialogButtons::Ok);
    return;
  }
  // As "Подключить" does: whatever this panel left open is closed first.
  EcrClosePort(port);
  if (openedPort_ != 0) EcrClosePort(openedPort_);
  openedPort_ = 0;
  showNotConnected();

  ScanRecord record{"ks740cfg", device, {}, {}, 0};
  const ScanRunner run = [port, &device, &record](ScanListener& listener, ScanResult& result) {
    record.code = EcrScan(port, device, record.plan, listener, result);
    record.result = result;
    return record.code;
  };
  const QString portName = QStringLiteral("COM%1 (%2)").arg(port).arg(QString::fromStdString(device));
  const std::optional<ScanPoint> chosen = dialogs_->scanDialog(portName, run);
  // A journal that cannot be written does not stop the work.
  writeScanJournal(record);
  if (!chosen) return;
  chooseText(ComboBox2, QString::number(chosen->baud));
  chooseText(ComboBox3, QString::number(chosen->number));
  Button5Click();
}

}  // namespace ks
