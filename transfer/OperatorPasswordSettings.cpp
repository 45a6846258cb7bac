#include "transfer/OperatorPasswordSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ks {
namespace {

constexpr auto kGroup = "OperatorPasswords";

// Empty when the system gives no configuration folder (no home folder).
QString settingsPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return folder.isEmpty() ? QString() : folder + "/ks740cfg/ks740cfg.conf";
}

QString keyOf(int operatorNumber) { return QStringLiteral("Operator%1").arg(operatorNumber); }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file is created empty and private before the settings write into it,
// so the passwords are never readable by others, not even for a moment.
void preparePrivateFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
  file.setPermissions(kOwnerOnly);
}

void writeAll(QSettings& settings, const OperatorPasswords& passwords) {
  settings.beginGroup(kGroup);
  for (int n = 1; n <= kOperatorCount; ++n)
    settings.setValue(keyOf(n), QString::fromStdString(passwords[size_t(n - 1)]));
  settings.endGroup();
}

void finishWrite(QSettings& settings, const QString& path) {
  settings.sync();
  QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace

InvalidOperatorPassword::InvalidOperatorPassword(int operatorNumber, std::string value, std::string path)
    : std::runtime_error("invalid default password of operator " + std::to_string(operatorNumber) + " in " + path),
      operatorNumber_(operatorNumber),
      value_(std::move(value)),
      path_(std::move(path)) {}

bool OperatorPasswordSettings::isValidPassword(const std::string& password) {
  if (password.empty() || password.size() > 2) return false;
  for (char c : password)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string OperatorPasswordSettings::filePath() { return settingsPath().toStdString(); }

std::string OperatorPasswordSettings::preparedFilePath() {
  const QString path = settingsPath();
  if (!path.isEmpty()) preparePrivateFile(path);
  return path.toStdString();
}

OperatorPasswords OperatorPasswordSettings::load() {
  const QString path = settingsPath();
  if (path.isEmpty()) return initialOperatorPasswords();
  preparePrivateFile(path);
  QSettings settings(path, QSettings::IniFormat);
  const OperatorPasswords initial = initialOperatorPasswords();
  bool added = false;
  settings.beginGroup(kGroup);
  for (int n = 1; n <= kOperatorCount; ++n) {
    if (settings.contains(keyOf(n))) continue;
    settings.setValue(keyOf(n), QString::fromStdString(initial[size_t(n - 1)]));
    added = true;
  }
  OperatorPasswords passwords;
  for (int n = 1; n <= kOperatorCount; ++n) passwords[size_t(n - 1)] = settings.value(keyOf(n)).toString().toStdString();
  settings.endGroup();
  if (added) finishWrite(settings, path);
  for (int n = 1; n <= kOperatorCount; ++n)
    if (!isValidPassword(passwords[size_t(n - 1)])) throw InvalidOperatorPassword(n, passwords[size_t(n - 1)], path.toStdString());
  return passwords;
}

bool OperatorPasswordSettings::store(const OperatorPasswords& passwords) {
  const QString path = settingsPath();
  if (path.isEmpty()) return false;
  preparePrivateFile(path);
  QSettings settings(path, QSettings::IniFormat);
  writeAll(settings, passwords);
  finishWrite(settings, path);
  return settings.status() == QSettings::NoError;
}

}  // namespace ks
