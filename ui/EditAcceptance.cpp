#include "ui/EditAcceptance.h"

#include <QList>

#include "codec/SendableText.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

EditAcceptance refused(const QString& why) {
  return {std::nullopt, why + QStringLiteral(" Прежний текст оставлен.")};
}

EditAcceptance notInCodePage(const QString& character) {
  return refused(QStringLiteral("Знак «%1» нельзя записать в кодировке Windows-1251.").arg(character));
}

}  // namespace

EditAcceptance acceptEditedText(const QString& text) {
  for (char32_t c : text.toUcs4())
    if (!toCp1251(QString::fromUcs4(&c, 1))) return notInCodePage(QString::fromUcs4(&c, 1));
  auto bytes = toCp1251(text);
  if (!bytes) return refused(QStringLiteral("Текст нельзя записать в кодировке Windows-1251."));
  if (const auto bad = findUnsendableByte(*bytes)) {
    if (bad->byte == ';') return refused(QStringLiteral("Знак «;» в тексте недопустим: он разделяет поля записи."));
    if (bad->byte == 0x98) return notInCodePage(text.mid(qsizetype(bad->position), 1));
    return refused(QStringLiteral("Управляющие символы (перевод строки, табуляция) в тексте недопустимы."));
  }
  return {std::move(bytes), {}};
}

}  // namespace ks
