#include "ui/FieldWidthDelegate.h"

#include <QLineEdit>
#include <algorithm>

#include "codec/FieldRule.h"

namespace ks {

void FieldWidthDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  // The limit is lifted before the text goes in: QLineEdit cuts a text
  // longer than its limit.
  if (line) line->setMaxLength(32767);
  QStyledItemDelegate::setEditorData(editor, index);
  const int width = gridFieldWidth(page_, index.column() + 1);
  if (line && width > 0) line->setMaxLength(std::max<int>(width, int(line->text().size())));
}

}  // namespace ks
