/*
 * Catches exceptions thrown during event delivery and passes their text to a replaceable report
 * function.
 */
#include "ui/GuardedApplication.h"

#include <QMessageBox>

#include "ui/GuardedHandler.h"

namespace ks {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), report_(showStandaloneError) {}

void GuardedApplication::setErrorReport(std::function<void(const QString&)> report) {
  // An empty function would throw when called, so it selects the message box instead.
  report_ = report ? std::move(report) : showStandaloneError;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    report_(escapedErrorText(std::current_exception()));
    // False tells the sender that the event was not handled.
    return false;
  }
}

void showStandaloneError(const QString& text) {
  QMessageBox::critical(nullptr, QStringLiteral("KS740Cfg"), text);
}

}  // namespace ks
