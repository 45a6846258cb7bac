// The scan from the connection panel's context menu against the register
// simulator (COM1 mapped to it): the scan dialog lists the register as it
// answers, "Подключить" stops the scan and connects the panel to it; a Stop
// shows where the scan stopped.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "tests/support/SimProcess.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/ScanDialog.h"
#include "ui/Unit1.h"

using namespace ks;
using ks::test::ScriptedDialogs;

namespace {

bool contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

Bytes pollOf(char tens, char units) { return {0x11, 0x11, uint8_t(tens), uint8_t(units)}; }

}  // namespace

class ScanDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SimProcess> sim;
  std::unique_ptr<TForm1> form;
  ScriptedDialogs* dialogs = nullptr;

  void start(std::vector<std::string> options) {
    sim = std::make_unique<SimProcess>(std::move(options));
    qputenv("KS740_PORTS", QByteArray::fromStdString(sim->linkPath()));
    form = std::make_unique<TForm1>();
    dialogs = ks::test::installScriptedDialogs(*form);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

 private slots:
  void cleanup() {
    form.reset();
    sim.reset();
    qunsetenv("KS740_PORTS");
  }

  void connectsToTheRegisterChosenInTheDialog() {
    start({"--ecr", "7", "--baud", "19200"});
    form->ComboBox2->setCurrentText("9600");
    form->ComboBox3->setCurrentText("1");
    QVERIFY(form->GroupBox1->actions().contains(form->ScanAction));
    QVERIFY(form->ScanAction->isEnabled());

    QStringList listed;
    dialogs->onScan = [&](const QString& portName, const ScanRunner& run) {
      ScanDialog dialog(portName, run);
      // The operator clicks "Подключить" as soon as the register shows (the
      // click comes in before the next number is polled).
      connect(dialog.foundList()->model(), &QAbstractItemModel::rowsInserted, &dialog, [&] {
        listed << dialog.foundList()->topLevelItem(0)->text(0) + " " + dialog.foundList()->topLevelItem(0)->text(1);
        dialog.connectButton()->click();
      }, Qt::QueuedConnection);
      dialog.runScan();
      return dialog.chosen();
    };
    sim->clearTrace();
    form->ScanAction->trigger();

    QCOMPARE(listed, QStringList{"19200 7"});
    QCOMPARE(form->ComboBox2->currentText(), QString("19200"));
    QCOMPARE(form->ComboBox3->currentText(), QString("7"));
    QCOMPARE(form->ecrNumber, 7);
    QCOMPARE(form->Label3->text(), QString("KS-740R подключена"));
    QVERIFY(!form->ScanAction->isEnabled());
    // The scan ended at the number that answered: 8 was never polled.
    sim->sync();
    const Bytes sent = sentBytes(sim->trace());
    QVERIFY(contains(sent, pollOf('0', '7')));
    QVERIFY(!contains(sent, pollOf('0', '8')));
    QVERIFY(dialogs->shown.empty());
  }

  void stopShowsWhereTheScanEnded() {
    start({"--silent"});
    QString shown;
    dialogs->onScan = [&](const QString& portName, const ScanRunner& run) {
      ScanDialog dialog(portName, run);
      // "Стоп" is clicked while the third number is being tried.
      QTimer operatorWatching;
      connect(&operatorWatching, &QTimer::timeout, &dialog, [&] {
        if (dialog.progressLabel()->text().contains("номер 3") && dialog.stopButton()->isEnabled())
          dialog.stopButton()->click();
      });
      operatorWatching.start(5);
      dialog.runScan();
      shown = dialog.progressLabel()->text();
      return dialog.chosen();
    };
    sim->clearTrace();
    form->ScanAction->trigger();

    QCOMPARE(shown, QString("Поиск остановлен, кассы не найдены"));
    sim->sync();
    const Bytes sent = sentBytes(sim->trace());
    QVERIFY(contains(sent, pollOf('0', '3')));
    QVERIFY(!contains(sent, pollOf('0', '4')));
    const Bytes release = join({fill(8), {0x13, 0x13}, fill(8)});
    QVERIFY(sent.size() > release.size() && std::equal(release.begin(), release.end(), sent.end() - release.size()));
    QCOMPARE(form->Label3->text(), QString("Не подключена"));
    QVERIFY(form->ScanAction->isEnabled());
  }

  // The line goes away after a register has answered: the dialog keeps it
  // listed and says the scan was cut short, not that it never ran.
  void aLineLostMidScanKeepsWhatWasFound() {
    const ScanRunner lostAfterOne = [](ScanListener& listener, ScanResult& result) {
      listener.trying({{19200, 3}, 0, 99, false});
      result.found.push_back({19200, 3});
      listener.found({19200, 3});
      result.tries = 4;
      return int32_t(-3);
    };
    ScanDialog dialog("COM1 (/dev/ttyUSB0)", lostAfterOne);
    dialog.runScan();
    QCOMPARE(dialog.foundList()->topLevelItemCount(), 1);
    QVERIFY2(dialog.progressLabel()->text().startsWith("Поиск прерван: "), qPrintable(dialog.progressLabel()->text()));
    QVERIFY(dialog.connectButton()->isEnabled());
  }

  // A line full of noise keeps the dialog's noise line short: the numbers of
  // each speed as a list such as --ecr takes.
  void noiseIsListedPerSpeedAsRanges() {
    ScanDialog dialog(QStringLiteral("COM1"), [](ScanListener& listener, ScanResult& result) {
      for (int32_t number = 1; number <= 60; ++number) listener.noise({56000, number}, true);
      listener.noise({9600, 7}, true);
      result.tries = 61;
      return int32_t(0);
    });
    dialog.runScan();
    const QString text = dialog.noiseLabel()->text();
    QVERIFY2(text.endsWith(QStringLiteral("9600 бит/с: 7; 56000 бит/с: 1-60")), qPrintable(text));
  }

  // Stopped before a speed's second tries: the noise of the first is told.
  void aStoppedScanTellsTheNoiseHeard() {
    ScanDialog dialog(QStringLiteral("COM1"), [](ScanListener& listener, ScanResult& result) {
      listener.noise({9600, 7}, false);
      result.noise = {{9600, 7}};
      result.tries = 9;
      result.stopped = true;
      return int32_t(0);
    });
    dialog.runScan();
    QVERIFY(dialog.noiseLabel()->isVisibleTo(&dialog));
    QVERIFY2(dialog.noiseLabel()->text().endsWith(QStringLiteral("9600 бит/с: 7")), qPrintable(dialog.noiseLabel()->text()));
  }
};

QTEST_MAIN(ScanDialogTest)
#include "ScanDialogTest.moc"
