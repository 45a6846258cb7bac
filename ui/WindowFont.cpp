/*
 * Copies the application's font and sets its size in pixels, not points.
 */
#include "ui/WindowFont.h"

#include <QApplication>

namespace ks {

QFont windowFont() {
  QFont font = QApplication::font();
  font.setPixelSize(11);
  return font;
}

}  // namespace ks
