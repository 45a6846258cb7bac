// A real mouse click on Stop during a read, under a virtual X server: the
// click comes from the X server like an operator's, so it reaches the window
// only if the transfer loop lets user input through between records (a Qt
// Test event would be delivered even if it did not). Skips, with exit code
// 77, when Xvfb or xdotool is not installed.

#include <QApplication>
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
constexpr int kOperators = 1;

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
  // sent at record 3, lands well before record 20.
  ks::test::TransferWindow w({"--byte-delay", "2"});
  ks::TForm1& form = *w.form;
  if (!QTest::qWaitForWindowExposed(&form)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  form.PageControl1->setCurrentIndex(kOperators);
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
  check(w.counter.size() >= 3 && w.counter.size() < 20, "the read stopped between records");
  const int last = int(w.counter.size());
  check(form.workspace().text(kOperators, last, 2) == ks::cp1251("Оператор") + std::to_string(last),
        "records up to the click were read");
  check(last == 20 || form.workspace().text(kOperators, last + 1, 2).empty(), "no record after the click was read");
  std::printf("Stop clicked at record 3, the read ended after record %d of 20\n", last);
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
