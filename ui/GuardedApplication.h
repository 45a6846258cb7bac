#pragma once
// The program's application object: an error that escapes an event handler
// is shown with its text, and the program goes on.

#include <QApplication>
#include <functional>

namespace ks {

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  // Where escaped errors are shown; by default a message box of its own.
  void setErrorReport(std::function<void(const QString&)> report);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::function<void(const QString&)> report_;
};

// The message box for an error with no window to show it.
void showStandaloneError(const QString& text);

}  // namespace ks
