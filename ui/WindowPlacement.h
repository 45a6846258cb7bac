#pragma once
// The main window's size, place and maximised state, kept between runs in a
// settings file of the window's own ($XDG_CONFIG_HOME or ~/.config,
// ks740cfg/window.conf, key "Window/Geometry"). The file of the default
// operator passwords is never written here: its owner's lines stay as they
// are. A place kept there by an earlier version is read (only read) while
// the window's own file has none. A place that no screen shows any more is
// brought back onto one. When Qt refuses what it kept (another screen
// size), the window still takes its maximised state and its kept size, made
// to fit the screen.

class QWidget;

namespace ks {

// Puts `window` where it was when the program last ended; false when nothing
// was kept (the window keeps its own size and place).
bool restoreWindowPlacement(QWidget& window);

// Keeps the size and place of `window` (shown or just closed). False when
// the settings file cannot be written.
bool saveWindowPlacement(const QWidget& window);

}  // namespace ks
