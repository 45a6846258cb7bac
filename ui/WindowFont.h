#pragma once
// The font of the program's windows: the system's default family at the
// pixel size of a classic dialog font (8 points at 96 dots per inch), which is
// what the designed control sizes and row heights fit.

#include <QFont>

namespace ks {

QFont windowFont();

}  // namespace ks
