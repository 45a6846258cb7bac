#include "ui/InputGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>

namespace ks {

InputGate::InputGate(std::initializer_list<QWidget*> open) : open_(open.begin(), open.end()) {
  QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputGate::passes(const QObject* target) const {
  if (!target->isWidgetType()) return true;
  const auto* widget = static_cast<const QWidget*>(target);
  for (const QPointer<QWidget>& control : open_)
    if (control && (control == widget || control->isAncestorOf(widget))) return true;
  return false;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
  // A shortcut (a button's Alt mnemonic, a window's key) goes to its own
  // object; it counts as input for the widget it belongs to.
  if (event->type() == QEvent::Shortcut) {
    const QObject* owner = watched->isWidgetType() ? watched : watched->parent();
    return !owner || !passes(owner);
  }
  // Keys, the mouse, the wheel, touch.
  return dynamic_cast<QInputEvent*>(event) && !passes(watched);
}

}  // namespace ks
