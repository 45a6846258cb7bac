// Read (Button9), write (Button4) and clear (Button8): thin handlers over the
// transfer engine, with the window as its front end. The engine's loops let
// the window handle pending messages between records, so Stop, Close,
// About and Connect/Disconnect work while they run.

#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "link/Ecr.h"
#include "link/PortList.h"
#include "transfer/Journal.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferMessages.h"
#include "ui/GridEditor.h"
#include "ui/ParameterPage.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {

TransferEngine TForm1::engine() {
  TransferEngineOptions options;
  options.copy = &remembered_.copy();
  options.pause = [this](std::chrono::milliseconds pause) { pauseOnLine(pause); };
  return TransferEngine(*this, *this, workspace_, options);
}

void TForm1::Button9Click() {
  const int page = activePage();
  // Without a register the read only says so; with one, it replaces the page.
  if (transferRunning_ || (ecrNumber > 0 && !keepChanges(page))) return;
  const TransferResult result = runTransfer("read", false, &TransferEngine::read);
  // The rows read now hold what the register holds; earlier edits cannot be
  // undone over them. A read refused before it started changed nothing.
  if (isGridPage(page) && !result.transferred.empty()) gridEditor_->clearHistory(page);
}

void TForm1::Button4Click() {
  if (transferRunning_) return;
  // The list of the last write's problems is out of date now; this write
  // shows a new one if rows still cannot be written.
  dialogs_->closeProblemList();
  const bool onlyChanged = onlyChangedRecords() && isGridPage(activePage());
  runTransfer("write", onlyChanged, &TransferEngine::write);
}

void TForm1::Button8Click() { runTransfer("clear", false, &TransferEngine::clear); }

namespace {

// Whether a transfer that ended so sent anything: a refused or declined
// operation did not.
bool reachedLine(TransferOutcome outcome) {
  switch (outcome) {
    case TransferOutcome::NotConnected:
    case TransferOutcome::Declined:
    case TransferOutcome::BadInterval:
    case TransferOutcome::UnencodableRecord:
    case TransferOutcome::BadSetting:
      return false;
    default:
      return true;
  }
}

}  // namespace

TransferResult TForm1::runTransfer(const char* operation, bool onlyChanged, TransferResult (TransferEngine::*run)()) {
  // One transfer at a time: a parameter page's transfer keeps its buttons
  // enabled while the window repaints during its exchange.
  if (transferRunning_) return {};
  // A click on a transfer's button takes the focus from a cell's editor and
  // so commits it; a refused text is said, and its editor opened again, once
  // the click is done: nothing starts over it.
  if (std::any_of(grids_.begin(), grids_.end(), [](StringGrid* g) { return g->gridModel().hasRefusedEdit(); }))
    return {};
  const int page = activePage();
  const bool reads = std::string(operation) == "read";
  const bool remembers = ecrNumber > 0 && isGridPage(page);
  if (remembers && !reads && !forgetRememberedPage(page)) return {};
  TransferEngine transfer = engine();
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  };
  TransferResult result;
  {
    Running running(transferRunning_);
    result = (transfer.*run)();
  }
  if (remembers) {
    saveRememberedPage(page, std::string(operation) == "clear" && reachedLine(result.outcome));
    // The connection was lost during the transfer: what it learnt is saved,
    // and nothing of it stays for another connection.
    if (ecrNumber <= 0) remembered_.copy().forgetAll();
  }
  journal(operation, page, onlyChanged, result);
  // A line that went while the transfer ran, and was not found lost by it.
  noticeLostLine();
  switch (std::exchange(afterTransfer_, AfterTransfer::Nothing)) {
    case AfterTransfer::Disconnect:
      // Unless the connection was lost meanwhile, and is over already.
      if (ecrNumber > 0) disconnectPort();
      break;
    case AfterTransfer::Close: close(); break;
    case AfterTransfer::Nothing: break;
  }
  // The page may hold what its file does not any more.
  showFileLabel();
  return result;
}

// Only what reached the line is noted: a refused or declined operation sent
// nothing. A journal that cannot be written does not stop the work.
void TForm1::journal(const char* operation, int page, bool onlyChanged, const TransferResult& result) {
  if (!reachedLine(result.outcome)) return;
  OperationRecord record;
  record.program = "ks740cfg";
  // The device the connection was made on, whatever the port list says by now.
  record.port = EcrPortDevice();
  if (record.port.empty()) record.port = portDevice(panelPort());
  record.ecr = ecrNumber > 0 ? ecrNumber : panelRegister();
  record.operation = operation;
  record.onlyChanged = onlyChanged;
  record.page = page;
  if (record.operation != "clear") record.range = rangeText(page, codingInterval());
  record.result = result;
  // A write names the file the page was last opened from or saved to (its
  // texts may have been edited since).
  const std::string& file = workspace_.loadedFileLabel(page);
  if (record.operation == "write" && file.find_first_not_of(' ') != std::string::npos) record.files.push_back(file);
  writeJournal(record);
}

// Every row that cannot be written, in one list beside the window; a
// double-click on an entry selects its cell, so that the rows can be mended
// one after the other while the list stays open.
void TForm1::showEncodingProblems(const std::vector<RecordEncodingProblem>& problems, int total) {
  QStringList entries;
  for (const RecordEncodingProblem& problem : problems)
    entries << QString::fromStdString(messages::encodingProblem(problem));
  dialogs_->problemList(QStringLiteral("Запись в ЭККА не выполнена"),
                        QString::fromStdString(messages::encodingProblemsHeading(problems.size(), total)), entries,
                        [this, problems](int entry) {
                          const RecordEncodingProblem& problem = problems.at(size_t(entry));
                          StringGrid* g = grid(problem.page);
                          // During a transfer the page stays where the transfer runs.
                          if (transferRunning_) return;
                          if (ParameterPage* boxes = parameterPage(problem.page)) {
                            PageControl1->setCurrentIndex(problem.page);
                            boxes->box(std::max(problem.field, 1))->setFocus();
                            return;
                          }
                          if (!g) return;
                          PageControl1->setCurrentIndex(problem.page);
                          g->selectCell(problem.row, std::max(problem.field, 1));
                          g->setFocus();
                        });
}

}  // namespace ks
