// Read (Button9), write (Button4) and clear (Button8): thin handlers over the
// transfer engine. Placeholders until the engine is wired in.

#include "ui/Unit1.h"

namespace ks {

void TForm1::Button9Click() {}

void TForm1::Button4Click() {}

void TForm1::Button8Click() {}

}  // namespace ks
