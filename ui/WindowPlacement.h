#pragma once
// The main window's size, place and maximised state, kept between runs in
// the program's settings file (the one of the default operator passwords,
// group "Window"). A place that no screen shows any more is brought back
// onto one.

class QWidget;

namespace ks {

// Puts `window` where it was when the program last ended; false when nothing
// was kept (the window keeps its own size and place).
bool restoreWindowPlacement(QWidget& window);

// Keeps the size and place of `window` (shown or just closed). False when
// the settings file cannot be written.
bool saveWindowPlacement(const QWidget& window);

}  // namespace ks
