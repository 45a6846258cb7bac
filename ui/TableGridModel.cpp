#include "ui/TableGridModel.h"

#include <algorithm>

#include "codec/FieldRule.h"
#include "ui/EditAcceptance.h"

namespace ks {

TableGridModel::TableGridModel(TableWorkspace& workspace, int page, QObject* parent)
    : QAbstractTableModel(parent),
      workspace_(workspace),
      info_(tableInfo(page)),
      page_(page) {}

// A valid parent is a cell, and cells in a table have no children, hence 0 here and in
// columnCount.
int TableGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : info_.records; }

int TableGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : info_.fields; }

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const std::string& bytes = workspace_.text(page_, index.row() + 1, index.column() + 1);
  if (bytes.empty()) return QString();
  return shownText(bytes);
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // A column with a width says it in its heading's hint.
  if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section >= 0 && section < info_.fields) {
    if (const int width = gridFieldWidth(page_, section + 1); width > 0)
      return QString::fromUtf8(info_.headings[size_t(section) + 1]) +
             QStringLiteral("\nНе более %1 знаков").arg(width);
  }
  if (role == Qt::FontRole || role == Qt::ToolTipRole) {
    const std::optional<QFont>* font = &rowLabelFont_;
    if (orientation == Qt::Horizontal)
      font = size_t(section) < columnHeadingFonts_.size() ? &columnHeadingFonts_[size_t(section)] : nullptr;
    if (!font || !*font) return {};
    return role == Qt::FontRole ? QVariant(**font) : headerData(section, orientation, Qt::DisplayRole);
  }
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (!labelsShown_) return QString();
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= info_.fields) return {};
    return QString::fromUtf8(info_.headings[size_t(section) + 1]);
  }
  if (section < 0 || section >= info_.records) return {};
  return QString::fromStdString(rowLabel(page_, section + 1));
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !editable_) return false;
  const std::string& stored = workspace_.text(page_, index.row() + 1, index.column() + 1);
  if (const QString why = widthRefusal(page_, index.column() + 1, value.toString(), stored); !why.isEmpty()) {
    refusedEdit_ = RefusedEdit{index, value.toString(), gridFieldWidth(page_, index.column() + 1)};
    emit editRefused(why + QStringLiteral(" Прежний текст оставлен."));
    return false;
  }
  EditAcceptance accepted = acceptEdit(stored, value.toString());
  if (!accepted.bytes) {
    refusedEdit_ = RefusedEdit{index, value.toString(), std::max<qsizetype>(accepted.position, 0)};
    emit editRefused(accepted.refusal);
    return false;
  }
  if (*accepted.bytes == stored) return true;
  if (store_)
    store_(index.row() + 1, index.column() + 1, std::move(*accepted.bytes));
  else
    workspace_.setText(page_, index.row() + 1, index.column() + 1, std::move(*accepted.bytes));
  return true;
}

QString TableGridModel::cornerText() const { return labelsShown_ ? QString::fromUtf8(info_.headings[0]) : QString(); }

// An editor already open is not closed by this. Since setData refuses while the lock is on,
// StringGrid commits open editors before calling it.
void TableGridModel::setEditable(bool editable) { editable_ = editable; }

void TableGridModel::setHeadingFonts(Qt::Orientation orientation, std::vector<std::optional<QFont>> fonts) {
  if (orientation == Qt::Horizontal) {
    // Fonts are fitted again at each column resize; equal ones stop here and cause no header
    // update.
    if (fonts == columnHeadingFonts_) return;
    columnHeadingFonts_ = std::move(fonts);
    emit headerDataChanged(Qt::Horizontal, 0, info_.fields - 1);
    return;
  }
  std::optional<QFont> font = fonts.empty() ? std::nullopt : fonts.front();
  if (font == rowLabelFont_) return;
  rowLabelFont_ = std::move(font);
  emit headerDataChanged(Qt::Vertical, 0, info_.records - 1);
}

void TableGridModel::showLabels() {
  labelsShown_ = true;
  emit headerDataChanged(Qt::Horizontal, 0, info_.fields - 1);
  emit headerDataChanged(Qt::Vertical, 0, info_.records - 1);
}

void TableGridModel::recordChanged(int record) {
  // A reset makes views drop their selection and current cell, so it is kept for whole-table
  // changes. Record 3 only reports row 2, across all its fields.
  if (record == 0) {
    beginResetModel();
    endResetModel();
    return;
  }
  emit dataChanged(index(record - 1, 0), index(record - 1, info_.fields - 1), {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace ks
