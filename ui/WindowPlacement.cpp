#include "ui/WindowPlacement.h"

#include <QSettings>
#include <QWidget>

#include "transfer/OperatorPasswordSettings.h"

namespace ks {
namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");

}  // namespace

bool restoreWindowPlacement(QWidget& window) {
  const std::string path = OperatorPasswordSettings::filePath();
  if (path.empty()) return false;
  const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
  const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
  return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

bool saveWindowPlacement(const QWidget& window) {
  // The file holds passwords: it is made owner-only before anything is
  // written, and a rewrite keeps its permissions.
  const std::string path = OperatorPasswordSettings::preparedFilePath();
  if (path.empty()) return false;
  QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
  settings.setValue(kGeometryKey, window.saveGeometry());
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace ks
