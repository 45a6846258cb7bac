#include "ui/WindowPlacement.h"

#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "transfer/OperatorPasswordSettings.h"

namespace ks {
namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");

// Empty when the system gives no configuration folder (no home folder).
QString placementPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return folder.isEmpty() ? QString() : folder + "/ks740cfg/window.conf";
}

QByteArray keptGeometry(const QString& path) {
  if (path.isEmpty()) return {};
  // Read only: a QSettings that was given no value writes nothing back.
  const QSettings settings(path, QSettings::IniFormat);
  return settings.value(kGeometryKey).toByteArray();
}

}  // namespace

bool restoreWindowPlacement(QWidget& window) {
  QByteArray geometry = keptGeometry(placementPath());
  if (geometry.isEmpty()) geometry = keptGeometry(QString::fromStdString(OperatorPasswordSettings::filePath()));
  return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

bool saveWindowPlacement(const QWidget& window) {
  const QString path = placementPath();
  if (path.isEmpty()) return false;
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue(kGeometryKey, window.saveGeometry());
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace ks
