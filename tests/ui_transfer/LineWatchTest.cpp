// The window and a line that is silent or gone: an idle connected window
// does nothing (no timers, no painting); a line that goes while the window
// is idle turns the panel red at once; a Stop clicked while the register is
// silent is heard after the current try, and other clicks wait for nothing;
// the tries show in the progress bar.

#include <QtTest>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "transfer/TransferMessages.h"
#include "tests/ui_transfer/TransferWindow.h"

using namespace ks;
using namespace ks::test;

namespace {

// Counts the timer and paint events any object of the program receives.
class EventCounter : public QObject {
 public:
  EventCounter() { qApp->installEventFilter(this); }
  ~EventCounter() override { qApp->removeEventFilter(this); }
  int timers = 0;
  int paints = 0;
  QStringList timerTargets;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer) {
      ++timers;
      timerTargets << QString::fromLatin1(watched->metaObject()->className());
    }
    if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++paints;
    return false;
  }
};

// Lets the window run its event loop for `ms` milliseconds.
void idleFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, ms);
}

}  // namespace

class LineWatchTest : public QObject {
  Q_OBJECT

 private slots:
  // Connected and left alone (after the probe's busy bar), the window
  // receives no timer and paints nothing.
  void anIdleConnectedWindowDoesNothing() {
    TransferWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QCOMPARE(w.form->Label3->text(), QString("KS-740R подключена"));
    idleFor(300);  // what the connection changed is painted
    EventCounter counter;
    idleFor(1000);
    QVERIFY2(counter.timers == 0, qPrintable(counter.timerTargets.join(' ')));
    QCOMPARE(counter.paints, 0);
  }

  // The register's line goes while nobody uses it: the panel turns red at
  // once, with the reason in its hint, and the transfers are off.
  void aLineLostWhileIdleTurnsThePanelRed() {
    TransferWindow w;
    QCOMPARE(w.form->Label3->text(), QString("KS-740R подключена"));
    w.sim.stop();
    QTRY_COMPARE_WITH_TIMEOUT(w.form->Label3->text(), QString("Не подключена"), 5000);
    QCOMPARE(w.form->Label3->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(w.form->Label3->toolTip().contains(QString::fromStdString(w.sim.linkPath())));
    QCOMPARE(w.form->ecrNumber, -1);
    QVERIFY(!w.form->Button9->isEnabled());
    QCOMPARE(w.form->Button5->text(), QString("Подключить"));
  }

  // A silent register: Stop clicked during the first try's wait ends the
  // read after that try, without the error dialog; About clicked there is
  // dropped, since it would open in the middle of the exchange.
  void stopIsHeardWhileTheRegisterIsSilent() {
    TransferWindow w({"--silent"}, false);
    // As if the register had answered the probe before it fell silent.
    QVERIFY(EcrOpenPort(1, 115200) >= 0);
    w.form->ecrNumber = 1;
    w.form->PageControl1->setCurrentIndex(3);
    w.dialogs->answers.clear();
    QTimer::singleShot(300, w.form.get(), [&] {
      QTest::mouseClick(w.form->Button10, Qt::LeftButton);
      QTest::mouseClick(w.form->Button6, Qt::LeftButton);
    });
    w.form->Button9Click();
    QCOMPARE(w.dialogs->errorDialogs, 0);
    QCOMPARE(w.dialogs->aboutWindows, 0);
    QCOMPARE(w.dialogs->texts().last(), QString::fromUtf8(messages::kAborted));
  }

  // The record's tries show on the progress bar, and go when it is done.
  void triesShowOnTheProgressBar() {
    TransferWindow w({}, false);
    w.form->showRetry({7, FailureCause::NoAnswer}, 2);
    QVERIFY(w.form->ProgressBar1->isTextVisible());
    QCOMPARE(w.form->ProgressBar1->text(), QString("ЭККА не отвечает, запись 7, попытка 2 из 10"));
    w.form->clearRetry();
    QVERIFY(!w.form->ProgressBar1->isTextVisible());
  }
};

QTEST_MAIN(LineWatchTest)
#include "LineWatchTest.moc"
