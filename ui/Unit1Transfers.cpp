// Read (Button9), write (Button4) and clear (Button8): thin handlers over the
// transfer engine, with the window as its front end. The engine's loops let
// the window handle every pending message between records, so Stop, Close,
// About and Connect/Disconnect work while they run.

#include "transfer/TransferEngine.h"
#include "ui/Unit1.h"

namespace ks {

void TForm1::Button9Click() {
  // Without a register the read only says so; with one, it replaces the page.
  if (ecrNumber > 0 && !keepChanges(activePage())) return;
  TransferEngine(*this, *this, workspace_).read();
}

void TForm1::Button4Click() { TransferEngine(*this, *this, workspace_).write(); }

void TForm1::Button8Click() { TransferEngine(*this, *this, workspace_).clear(); }

}  // namespace ks
