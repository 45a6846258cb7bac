#pragma once
// The cell editor of a grid page: a text is stopped at its field's width as
// it is typed (codec/FieldRule.h), so that nothing is cut later on the way to
// the register. A longer text that came from a file or a read is shown whole
// and can be shortened, never cut by opening the editor.

#include <QStyledItemDelegate>

namespace ks {

class FieldWidthDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  FieldWidthDelegate(int page, QObject* parent) : QStyledItemDelegate(parent), page_(page) {}

  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 private:
  const int page_;
};

}  // namespace ks
