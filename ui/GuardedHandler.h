#pragma once
// Errors that escape a handler are shown with their text and the program goes
// on. Handlers connected to the window's controls run inside runGuarded, so
// an exception never unwinds through the toolkit's own frames; the
// application's notify() catches whatever escapes elsewhere.

#include <QString>
#include <exception>
#include <functional>

namespace ks {

// The text shown for an escaped error.
QString escapedErrorText(std::exception_ptr error);

// Runs the handler; an exception it throws goes to `report` with its text.
void runGuarded(const std::function<void()>& handler, const std::function<void(const QString&)>& report);

// A handler of a window that has reportError(QString).
template <typename Window>
void guarded(Window* window, void (Window::*handler)()) {
  runGuarded([window, handler] { (window->*handler)(); },
             [window](const QString& text) { window->reportError(text); });
}

}  // namespace ks
