#include "ui/DefaultLocaleFileModel.h"

#include <QFileSystemModel>
#include <QLocale>
#include <QString>

namespace ks {
namespace {

// The columns of Qt's file model: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// "500 байт", "1,5 кБ", "1,2 МБ": one decimal, powers of 1024 with the
// units a Russian desktop shows (Qt's own text for bytes is ungrammatical).
QString sizeText(qint64 bytes) {
  const QLocale locale;
  if (bytes < 1024) return locale.toString(bytes) + QStringLiteral(" байт");
  return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

}  // namespace

QVariant DefaultLocaleFileModel::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (files && role == Qt::DisplayRole) {
    const QModelIndex entry = mapToSource(index);
    if (index.column() == kSizeColumn && !files->isDir(entry)) return sizeText(files->size(entry));
    // Qt's Russian texts name a folder under a context this Qt no longer asks.
    if (index.column() == kTypeColumn && files->isDir(entry)) return QStringLiteral("Папка");
    if (index.column() == kDateColumn) return QLocale().toString(files->lastModified(entry), QLocale::ShortFormat);
  }
  return QIdentityProxyModel::data(index, role);
}

}  // namespace ks
