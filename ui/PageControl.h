#pragma once
// The notebook of the eight tables. Its eight captions must fit its width side
// by side, so the tabs are only as wide as their captions need, in a slightly
// smaller font than the rest of the window.

#include <QTabWidget>

namespace ks {

class PageControl : public QTabWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);
};

}  // namespace ks
