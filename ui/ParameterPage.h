#pragma once
// A parameter page of the notebook: its labelled edit boxes (Edit5 ...
// Edit34) with their hints, showing the fields of the table's one record.
// Each keystroke is stored in the workspace at once, through the editor's
// acceptance rule; a refused edit puts the box back to its stored text.

#include <QWidget>
#include <vector>

#include "workspace/TableWorkspace.h"

class QLineEdit;

namespace ks {

class ParameterPage : public QWidget {
  Q_OBJECT

 public:
  ParameterPage(TableWorkspace& workspace, int page, QWidget* parent = nullptr);

  int page() const { return page_; }
  // The box of field f (1 and up).
  QLineEdit* box(int field) const { return boxes_.at(size_t(field) - 1); }
  // Shows the workspace's texts again (the workspace's change notice).
  void refresh();

 signals:
  void editRefused(const QString& reason);

 private:
  void commit(int field, const QString& text);
  void show(int field);

  TableWorkspace& workspace_;
  const int page_;
  std::vector<QLineEdit*> boxes_;
};

// A text as Qt shows it: the Windows line breaks of the design texts ("\r\n")
// as plain line breaks.
QString displayText(const char* utf8);

}  // namespace ks
