// Open (Button3) and save (Button2) of the active table's file, through the
// file dialogs of the dialog seam. Placeholders until the file handlers land.

#include "ui/Unit1.h"

namespace ks {

void TForm1::Button3Click() {}

void TForm1::Button2Click() {}

}  // namespace ks
