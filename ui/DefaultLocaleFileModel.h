#pragma once
// The file dialog's list in the program's locale. Qt's file model writes the
// sizes and the dates in the system's locale (English under a C or English
// session) whatever the program's own; this proxy writes them again in the
// default locale, as the rest of the dialog's texts are.

#include <QIdentityProxyModel>

namespace ks {

class DefaultLocaleFileModel : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // The size of a file and the date of any entry in QLocale() ("1,5 кБ",
  // "01.03.2024 14:05"), a folder's type as "Папка"; every other column,
  // role and the folders' empty size as the file model has them.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace ks
