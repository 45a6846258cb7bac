#include "ui/FileDialog.h"

#include <QDir>
#include <QFileInfo>

#include "ui/FileDialogTexts.h"

namespace ks {

std::optional<QString> FileDialog::execute(UserDialogs& dialogs, int page) {
  const FileDialogTexts& texts = fileDialogTexts(page);
  FileDialogRequest request;
  request.filter = texts.filter;
  request.fileName = fileName(page);
  if (kind_ == Kind::Save) {
    request.title = texts.saveTitle;
    request.defaultExtension = texts.defaultExtension;
    request.startFolder = QDir::currentPath();
  } else {
    request.title = texts.openTitle;  // no start folder: the dialog's own choice
  }

  std::optional<QString> chosen = kind_ == Kind::Save ? dialogs.saveFileName(request) : dialogs.openFileName(request);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  // Made absolute before the current directory moves.
  QString path = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
  if (kind_ == Kind::Save) path = withDefaultExtension(path, request.defaultExtension);
  setFileName(page, path);
  // A folder that does not exist leaves the current directory where it is;
  // opening or creating the file then fails with its own message.
  QDir::setCurrent(QFileInfo(path).absolutePath());
  return path;
}

QString withDefaultExtension(const QString& path, const QString& extension) {
  const QFileInfo file(path);
  if (extension.isEmpty() || file.fileName().contains(u'.') || file.isDir()) return path;
  return path + u'.' + extension;
}

}  // namespace ks
