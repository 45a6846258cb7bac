// A real mouse click on Stop during a read, under a virtual X server: the
// click comes from the X server like an operator's, so it reaches the window
// only if the transfer loop lets user input through between records (a Qt
// Test event would be delivered even if it did not). Skips, with exit code
// 77, when Xvfb or xdotool is not installed.

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "tests/ui_transfer/TransferWindow.h"
#include "transfer/TransferMessages.h"
#include "workspace/Cp1251.h"

namespace {

constexpr int kSkip = 77;
constexpr int kArticles = 0;
// Rows read through the coding interval: far more than the click needs, so
// that a slow machine still clicks long before the end.
constexpr int kRows = 200;

// The virtual X server for the test's lifetime; it picks a free display and
// is ended on every way out.
class VirtualDisplay {
 public:
  bool start() {
    server_.setProgram("Xvfb");
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    server_.start();
    if (!server_.waitForStarted(5000)) return false;
    // Xvfb writes the display number it took, then a newline.
    while (!server_.canReadLine())
      if (!server_.waitForReadyRead(10000)) return false;
    display_ = ":" + server_.readLine().trimmed();
    return display_.size() > 1;
  }
  ~VirtualDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }
  const QByteArray& display() const { return display_; }

 private:
  QProcess server_;
  QByteArray display_;
};

int readWithARealStopClick() {
  // Each reply byte takes 2 ms, so a record takes a while and the click,
  // sent at record 3, lands long before the last.
  ks::test::TransferWindow w({"--byte-delay", "2"});
  ks::TForm1& form = *w.form;
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  form.CheckBox1->setChecked(true);
  form.Edit2->setText("1");
  form.Edit3->setText(QString::number(kRows));
  form.Edit4->setText("1");
  const QPoint stop = form.Button6->mapToGlobal(form.Button6->rect().center());
  QProcess xdotool;
  w.atCount("00003", [&] {
    xdotool.start("xdotool", {"mousemove", QString::number(stop.x()), QString::number(stop.y()), "click", "1"});
  });

  form.Button9->click();
  xdotool.waitForFinished(5000);

  int failures = 0;
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) ++failures, std::fprintf(stderr, "FAIL: %s\n", what);
  };
  check(xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0, "xdotool clicked");
  check(w.dialogs->texts().value(0) == QString::fromUtf8(ks::messages::kAborted), "the read ended with Stop");
  const int last = int(w.counter.size());
  check(last >= 3 && last < kRows, "the read stopped between records");
  // A fresh register names articles 1 to 20 "Товар<n>", the rest " ".
  const std::string name = last <= 20 ? ks::cp1251("Товар") + std::to_string(last) : " ";
  check(form.workspace().text(kArticles, last, 2) == name, "records up to the click were read");
  check(last == kRows || form.workspace().text(kArticles, last + 1, 2).empty(), "no record after the click was read");
  std::printf("Stop clicked at record 3, the read ended after record %d of %d\n", last, kRows);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      std::printf("SKIP: %s is not installed\n", tool);
      return kSkip;
    }
  }
  VirtualDisplay display;
  if (!display.start()) {
    std::printf("SKIP: Xvfb did not start\n");
    return kSkip;
  }
  qputenv("DISPLAY", display.display());
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  return readWithARealStopClick();
}
