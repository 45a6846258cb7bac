#pragma once
// The main window connected to a simulated register, for window-level
// transfer tests: the dialogs are scripted, the panel is set to COM1 (the
// simulator's link) at 115200, and Connect has been clicked.

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "tests/support/SimProcess.h"
#include "tests/ui/ScriptedDialogs.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks::test {

// The enabled state of the controls a transfer switches, and what it shows.
struct ControlState {
  bool stop, read, write, clear, save, open, close, about, pageControl, gridEditable;
  QString counter;
  int progress;
  bool operator==(const ControlState&) const = default;
};

class TransferWindow {
 public:
  explicit TransferWindow(std::vector<std::string> simOptions = {}, bool connect = true)
      : sim(std::move(simOptions)) {
    qputenv("KS740_PORTS", QByteArray::fromStdString(sim.linkPath()));
    // The journal goes into the test's own folder.
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    // The register needs no second after a release; the probe and Stop would
    // otherwise each wait one.
    setStopWait([](std::chrono::milliseconds) {});
    open(connect);
  }

  // Clicks Connect; the trace starts after the probe.
  void connectPanel() {
    form->Button5Click();
    sim.sync();
    sim.clearTrace();
  }

  // The window closed and a new one opened (and connected) on the same line,
  // as after a restart of the program.
  void reopen() {
    form.reset();
    EcrClosePort(1);
    open(true);
  }

  ~TransferWindow() {
    form.reset();
    EcrClosePort(1);
    resetLinkState();
    qunsetenv("KS740_PORTS");
    qunsetenv("XDG_STATE_HOME");
  }

  void open(bool connect) {
    form = std::make_unique<TForm1>();
    dialogs = installScriptedDialogs(*form);
    form->show();
    form->FormActivate();
    form->ComboBox2->setCurrentText("115200");
    QObject::connect(form->Edit1, &QLineEdit::textChanged, [this](const QString& text) {
      if (!text.isEmpty()) counter.append(text);
    });
    if (connect) connectPanel();
  }

  // The journal's lines so far.
  QStringList journalLines() const {
    QFile file(stateHome.filePath("ks740cfg/journal.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  ControlState controls(int page) const {
    const TForm1& f = *form;
    const StringGrid* grid = f.grid(page);
    return {f.Button6->isEnabled(), f.Button9->isEnabled(), f.Button4->isEnabled(), f.Button8->isEnabled(),
            f.Button2->isEnabled(), f.Button3->isEnabled(), f.Button1->isEnabled(), f.Button10->isEnabled(),
            f.PageControl1->isEnabled(), grid ? grid->editable() : true, f.Edit1->text(), f.ProgressBar1->value()};
  }

  // Runs `action` when Edit1 first shows `count`, that is right after that
  // record; queued, so it happens where the window handles its messages
  // between records, as an operator's click does.
  void atCount(const QString& count, std::function<void()> action) {
    QObject::connect(form->Edit1, &QLineEdit::textChanged, form.get(), [count, action, done = false](const QString& text) mutable {
      if (done || text != count) return;
      done = true;
      QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
    });
  }

  QTemporaryDir stateHome;
  SimProcess sim;
  std::unique_ptr<TForm1> form;
  ScriptedDialogs* dialogs = nullptr;
  QStringList counter;  // every count Edit1 showed
};

}  // namespace ks::test
