#include "ui/PanelRules.h"

namespace ks {

int panelPosition(const QStringList& items, const QString& text) {
  return int(items.indexOf(text));
}

int panelPortNumber(const QStringList& items, const QString& text) {
  return panelPosition(items, text) + 1;
}

int panelSpeed(const QString& text) {
  bool ok = false;
  const int speed = text.toInt(&ok);
  return ok ? speed : 0;
}

int panelRegisterNumber(const QStringList& items, const QString& text) {
  const QString typed = text.trimmed();
  bool digitsOnly = !typed.isEmpty();
  for (QChar c : typed) digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
  bool ok = false;
  const int number = digitsOnly ? typed.toInt(&ok) : 0;
  // "12" gives 12 even when it is not listed; "0" and "100" go on to the lookup, which gives 0
  // unless they are items.
  if (ok && number >= 1 && number <= 99) return number;
  return panelPosition(items, text) + 1;
}

QString registerNumberRefusal(const QStringList& items, const QString& text) {
  if (panelRegisterNumber(items, text) != 0) return {};
  return QStringLiteral("Номер кассы «%1» не подходит: введите число от 1 до 99.").arg(text.trimmed());
}

QString openFailureText(int result, int port, int speed, const QString& systemText) {
  if (result == -1)
    return QStringLiteral("Порт не выбран: выберите в списке порт от COM1 до COM9.");
  if (result == -2 && speed <= 0) return QStringLiteral("Скорость не выбрана: выберите скорость из списка.");
  if (result == -2)
    return QStringLiteral("Скорость %1 не поддерживается: выберите скорость из списка.").arg(speed);
  if (systemText.trimmed().isEmpty()) return QStringLiteral("Порт COM%1 не удалось открыть.").arg(port);
  return systemText;
}

}  // namespace ks
