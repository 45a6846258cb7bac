#include "ui/EditAcceptance.h"

#include <QList>

#include "workspace/Cp1251.h"

namespace ks {
namespace {

EditAcceptance refused(const QString& why) {
  return {std::nullopt, why + QStringLiteral(" Прежний текст оставлен.")};
}

}  // namespace

EditAcceptance acceptEditedText(const QString& text) {
  for (char32_t c : text.toUcs4()) {
    if (QChar::category(c) == QChar::Other_Control)
      return refused(QStringLiteral("Управляющие символы (перевод строки, табуляция) в тексте недопустимы."));
    if (c == U';') return refused(QStringLiteral("Знак «;» в тексте недопустим: он разделяет поля записи."));
    if (!toCp1251(QString::fromUcs4(&c, 1)))
      return refused(QStringLiteral("Знак «%1» нельзя записать в кодировке Windows-1251.")
                         .arg(QString::fromUcs4(&c, 1)));
  }
  auto bytes = toCp1251(text);
  if (!bytes) return refused(QStringLiteral("Текст нельзя записать в кодировке Windows-1251."));
  return {std::move(bytes), {}};
}

}  // namespace ks
