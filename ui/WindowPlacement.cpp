#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include "transfer/OperatorPasswordSettings.h"

namespace ks {
namespace {

const QString kGeometryKey = QStringLiteral("Window/Geometry");
const QString kSizeKey = QStringLiteral("Window/Size");
const QString kMaximizedKey = QStringLiteral("Window/Maximized");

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

// Without Qt's geometry: the kept size within the screen's free area, and
// the maximised state. False when nothing of it was kept.
bool restoreSizeAndState(QWidget& window, const QString& path) {
  if (path.isEmpty()) return false;
  const QSettings settings(path, QSettings::IniFormat);
  const QSize size = settings.value(kSizeKey).toSize();
  const bool maximized = settings.value(kMaximizedKey).toBool();
  if (!size.isValid() && !maximized) return false;
  if (size.isValid()) {
    const QScreen* screen = window.screen();
    const QSize room = screen ? screen->availableGeometry().size() : size;
    window.resize(size.boundedTo(room).expandedTo(window.minimumSize()));
  }
  if (maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
  return true;
}

}  // namespace

bool restoreWindowPlacement(QWidget& window) {
  QByteArray geometry = keptGeometry(placementPath());
  if (geometry.isEmpty()) geometry = keptGeometry(QString::fromStdString(OperatorPasswordSettings::filePath()));
  if (!geometry.isEmpty() && window.restoreGeometry(geometry)) return true;
  return restoreSizeAndState(window, placementPath());
}

bool saveWindowPlacement(const QWidget& window) {
  const QString path = placementPath();
  if (path.isEmpty()) return false;
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue(kGeometryKey, window.saveGeometry());
  settings.setValue(kSizeKey, window.normalGeometry().size());
  settings.setValue(kMaximizedKey, window.isMaximized());
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace ks
