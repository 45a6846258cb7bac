/*
 * Runs handlers behind a catch-all and turns what they throw into text.
 */
#include "ui/GuardedHandler.h"

namespace ks {

QString escapedErrorText(std::exception_ptr error) {
  try {
    // Rethrowing is how the error's type is found; `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Неизвестная ошибка");
  }
}

void runGuarded(const std::function<void()>& handler, const std::function<void(const QString&)>& report) {
  try {
    handler();
  } catch (...) {
    report(escapedErrorText(std::current_exception()));
  }
}

}  // namespace ks
