// Read (Button9), write (Button4) and clear (Button8): thin handlers over the
// transfer engine, with the window as its front end. The engine's loops let
// the window handle pending messages between records, so Stop, Close,
// About and Connect/Disconnect work while they run.

#include "link/PortList.h"
#include "transfer/Journal.h"
#include "ui/Unit1.h"

namespace ks {

TransferEngine TForm1::engine() {
  TransferEngineOptions options;
  options.copy = &registerCopy_;
  return TransferEngine(*this, *this, workspace_, options);
}

void TForm1::Button9Click() {
  // Without a register the read only says so; with one, it replaces the page.
  if (ecrNumber > 0 && !keepChanges(activePage())) return;
  journal("read", activePage(), false, engine().read());
}

void TForm1::Button4Click() {
  const bool onlyChanged = onlyChangedRecords() && isGridPage(activePage());
  journal("write", activePage(), onlyChanged, engine().write());
}

void TForm1::Button8Click() { journal("clear", activePage(), false, engine().clear()); }

// Only what reached the line is noted: a refused or declined operation sent
// nothing. A journal that cannot be written does not stop the work.
void TForm1::journal(const char* operation, int page, bool onlyChanged, const TransferResult& result) {
  switch (result.outcome) {
    case TransferOutcome::NotConnected:
    case TransferOutcome::Declined:
    case TransferOutcome::BadInterval:
    case TransferOutcome::UnencodableRecord:
    case TransferOutcome::BadSetting:
      return;
    default:
      break;
  }
  OperationRecord record;
  record.program = "ks740cfg";
  record.port = portDevice(panelPort());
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

}  // namespace ks
