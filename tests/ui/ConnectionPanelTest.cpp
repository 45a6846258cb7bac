// The connection panel and Stop against the register simulator on a
// pseudo-terminal (COM1 is mapped to it through KS740_PORTS): connect and
// disconnect with the status as it is painted, no register answering, a port
// in use, Stop with an open port, and a register number beyond the list.

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <algorithm>
#include <functional>

#include "tests/support/SimProcess.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/Unit1.h"

using namespace ks;
using ks::test::ScriptedDialogs;

namespace {

const Bytes kRelease = join({fill(8), {0x13, 0x13}, fill(8)});

Bytes pollOf(char tens, char units) { return {0x11, 0x11, uint8_t(tens), uint8_t(units)}; }

bool contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// The status label as it was painted: text and colour at each paint, and a
// hook that runs while the paint happens.
class StatusPaints : public QObject {
 public:
  struct Paint {
    QString text;
    QColor colour;
  };
  std::vector<Paint> paints;
  std::function<void(const QString&)> onPaint;

  explicit StatusPaints(QLabel* label) { label->installEventFilter(this); }
  bool sawPainted(const QString& text, const QColor& colour) const {
    return std::any_of(paints.begin(), paints.end(),
                       [&](const Paint& p) { return p.text == text && p.colour == colour; });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* label = static_cast<QLabel*>(watched);
      paints.push_back({label->text(), label->palette().color(QPalette::WindowText)});
      if (onPaint) onPaint(label->text());
    }
    return false;
  }
};

const QColor kRed(0xFF, 0, 0);
const QColor kPurple(0x80, 0, 0x80);
const QColor kGreen(0, 0x80, 0);

}  // namespace

class ConnectionPanelTest : public QObject {
  Q_OBJECT

  std::unique_ptr<SimProcess> sim;
  std::unique_ptr<TForm1> form;
  ScriptedDialogs* dialogs = nullptr;

  // A simulator with `options` as COM1 (and `otherPorts` after it), and a
  // window activated with COM1, 19200, register 1 chosen.
  void start(std::vector<std::string> options, const std::string& otherPorts = {}) {
    sim = std::make_unique<SimProcess>(std::move(options));
    qputenv("KS740_PORTS", QByteArray::fromStdString(sim->linkPath() + otherPorts));
    form = std::make_unique<TForm1>();
    dialogs = ks::test::installScriptedDialogs(*form);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  Bytes sentSinceCleared() {
    sim->sync();
    return sentBytes(sim->trace());
  }
  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void expectNotConnected(int ecrNumber) {
    QCOMPARE(form->ecrNumber, ecrNumber);
    QCOMPARE(form->Label3->text(), QString("Не подключена"));
    QCOMPARE(form->Label3->palette().color(QPalette::WindowText), kRed);
    QCOMPARE(form->Button5->text(), QString("Подключить"));
    QVERIFY(form->ComboBox1->isEnabled() && form->ComboBox2->isEnabled() && form->ComboBox3->isEnabled());
    QVERIFY(!form->Button4->isEnabled() && !form->Button8->isEnabled() && !form->Button9->isEnabled());
  }

 private slots:
  void cleanup() {
    form.reset();
    sim.reset();
    qunsetenv("KS740_PORTS");
  }

  void connectThenDisconnect() {
    start({"--ecr", "1"});
    StatusPaints status(form->Label3);
    click(form->Button5);
    // Purple stood while the probe ran, then green.
    QVERIFY(status.sawPainted("Порт подключен", kPurple));
    QCOMPARE(form->Label3->text(), QString("KS-740R подключена"));
    QCOMPARE(form->Label3->palette().color(QPalette::WindowText), kGreen);
    QCOMPARE(form->ecrNumber, 1);
    QCOMPARE(form->Button5->text(), QString("Отключить"));
    QVERIFY(!form->ComboBox1->isEnabled() && !form->ComboBox2->isEnabled() && !form->ComboBox3->isEnabled());
    QVERIFY(form->Button4->isEnabled() && form->Button8->isEnabled() && form->Button9->isEnabled());
    QVERIFY(!form->Button6->isEnabled());
    QVERIFY(contains(sentSinceCleared(), pollOf('0', '1')));
    QVERIFY(dialogs->shown.empty());

    // The release has gone out by the time red is painted.
    sim->clearTrace();
    bool releasedBeforeRed = false;
    status.onPaint = [&](const QString& text) {
      if (text == "Не подключена") releasedBeforeRed = sentSinceCleared() == kRelease;
    };
    click(form->Button5);
    status.onPaint = nullptr;
    QVERIFY(releasedBeforeRed);
    expectNotConnected(-1);
    QCOMPARE(sentSinceCleared(), kRelease);
  }

  void noRegisterLeavesThePortOpenUntilTheNextClick() {
    start({"--ecr", "2"});
    click(form->Button5);
    QCOMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(dialogs->shown[0].text, QString("Касса не обнаружена"));
    QCOMPARE(dialogs->shown[0].caption, QString("Предупреждение"));
    QCOMPARE(dialogs->shown[0].icon, DialogIcon::Error);
    expectNotConnected(-1);

    // The next click releases and closes the port before it opens it again
    // and probes: the close's release, then the probe's own.
    sim->clearTrace();
    form->ComboBox3->setCurrentIndex(1);
    click(form->Button5);
    QCOMPARE(form->ecrNumber, 2);
    QVERIFY(startsWith(sentSinceCleared(), join({kRelease, kRelease, fill(5), fill(10), pollOf('0', '2')})));
  }

  void anotherPortChosenAfterNoRegisterClosesTheFirst() {
    start({"--ecr", "2"}, ":/dev/ks740-no-such-port");
    click(form->Button5);
    QCOMPARE(form->ecrNumber, -1);
    sim->clearTrace();
    form->ComboBox1->setCurrentIndex(1);
    click(form->Button5);
    QCOMPARE(dialogs->shown.size(), size_t(2));
    QCOMPARE(dialogs->shown[1].caption, QString("Ошибка подключения"));
    QVERIFY(dialogs->shown[1].text.contains("/dev/ks740-no-such-port"));
    QCOMPARE(sentSinceCleared(), kRelease);  // COM1 is no longer held open
  }

  void portInUse() {
    start({"--ecr", "1"});
    QSerialPort holder(QString::fromStdString(sim->linkPath()));
    QVERIFY(holder.open(QIODevice::ReadWrite));
    click(form->Button5);
    QCOMPARE(dialogs->shown.size(), size_t(1));
    QCOMPARE(dialogs->shown[0].caption, QString("Ошибка подключения"));
    QCOMPARE(dialogs->shown[0].icon, DialogIcon::Information);
    QCOMPARE(dialogs->shown[0].buttons, DialogButtons::Ok);
    // Another holder of the port is named by the process id in its lock file.
    QCOMPARE(dialogs->shown[0].text, QString("Порт %1 занят другой программой (процесс %2)")
                                         .arg(QString::fromStdString(sim->linkPath()))
                                         .arg(QCoreApplication::applicationPid()));
    expectNotConnected(0);
    holder.close();
    QVERIFY(sentSinceCleared().empty());
  }

  void stopWithAnOpenPort() {
    start({"--ecr", "1"});
    click(form->Button5);
    QCOMPARE(form->ecrNumber, 1);
    sim->clearTrace();
    form->Button6Click();
    QVERIFY(form->abortRequested);
    QCOMPARE(sentSinceCleared(), kRelease);
    QCOMPARE(form->ecrNumber, 1);  // Stop does not disconnect
  }

  void typedRegisterNumberBeyondTheList() {
    start({"--ecr", "7"});
    form->ComboBox3->setEditText("7");
    click(form->Button5);
    QCOMPARE(form->ecrNumber, 7);
    QVERIFY(contains(sentSinceCleared(), pollOf('0', '7')));
    QVERIFY(dialogs->shown.empty());
  }

  // A number no register can have is a typing slip, said as such before the
  // port is opened, not "Касса не обнаружена".
  void registerNumberOutsideTheRangeIsRefused() {
    start({"--ecr", "1"});
    const char* const typed[] = {"0", "100", "abc", "-1", ""};
    for (const char* text : typed) {
      form->ComboBox3->setEditText(text);
      click(form->Button5);
      QVERIFY(!dialogs->shown.empty());
      QCOMPARE(dialogs->shown.back().text,
               QString("Номер кассы «%1» не подходит: введите число от 1 до 99.").arg(text));
      QCOMPARE(dialogs->shown.back().caption, QString("Ошибка подключения"));
      expectNotConnected(0);
    }
    QCOMPARE(dialogs->shown.size(), std::size(typed));
    QVERIFY(sentSinceCleared().empty());
  }
};

QTEST_MAIN(ConnectionPanelTest)
#include "ConnectionPanelTest.moc"
