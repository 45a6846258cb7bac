#pragma once
// While the link waits for a silent register inside a transfer, the window
// handles its messages but takes input only through a few controls: those
// that end the transfer (Stop, Disconnect, Close). Input meant for any other
// control is dropped there, since its handler would run in the middle of an
// exchange with the register. The gate is open while it exists.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace ks {

class InputGate : public QObject {
 public:
  explicit InputGate(std::initializer_list<QWidget*> open);
  ~InputGate() override;

  // Whether input for `target` passes: it is one of the open controls or
  // inside one, or not a widget at all (the window system's own window).
  bool passes(const QObject* target) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QPointer<QWidget>> open_;
};

}  // namespace ks
