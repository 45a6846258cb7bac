#include "ui/EditAcceptance.h"

#include <QList>
#include <algorithm>

#include "codec/FieldRule.h"
#include "codec/SendableText.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// Why a text cannot be stored, and where the first character that cannot
// stands in it; an empty reason when it can.
struct Refusal {
  QString why;
  qsizetype position = -1;
};

EditAcceptance refused(const Refusal& refusal) {
  return {std::nullopt, refusal.why + QStringLiteral(" Прежний текст оставлен."), refusal.position};
}

QString notInCodePage(const QString& character) {
  return QStringLiteral("Знак «%1» нельзя записать в кодировке Windows-1251.").arg(character);
}

constexpr char16_t kControlPictures = u'\u2400';  // ␀; ␁ to ␟ follow
constexpr char16_t kDeletePicture = u'\u2421';    // ␡
constexpr char16_t kNoCharacter = u'\uFFFD';      // �, for 0x98

}  // namespace

namespace {

Refusal findRefusal(const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    // One character, two code units for one outside the basic plane.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    if (!toCp1251(character)) return {notInCodePage(character), i};
    i += length;
  }
  const auto bytes = toCp1251(text);
  if (!bytes) return {QStringLiteral("Текст нельзя записать в кодировке Windows-1251."), 0};
  // Every character is one byte now, so a byte's place is the character's.
  if (const auto bad = findUnsendableByte(*bytes)) {
    const auto position = qsizetype(bad->position);
    if (bad->byte == ';') return {QStringLiteral("Знак «;» в тексте недопустим: он разделяет поля записи."), position};
    if (bad->byte == 0x98) return {notInCodePage(text.mid(position, 1)), position};
    return {QStringLiteral("Управляющие символы (перевод строки, табуляция) в тексте недопустимы."), position};
  }
  return {};
}

}  // namespace

QString refusalReason(const QString& text) { return findRefusal(text).why; }

QString widthRefusal(int page, int field, const QString& edited, const std::string& stored) {
  const int width = gridFieldWidth(page, field);
  if (width == 0 || edited.size() <= width || edited.size() <= qsizetype(stored.size())) return {};
  return QStringLiteral("В поле не более %1 знаков: ЭККА не примет больше.").arg(width);
}

EditAcceptance acceptEditedText(const QString& text) {
  if (const Refusal refusal = findRefusal(text); !refusal.why.isEmpty()) return refused(refusal);
  return {toCp1251(text), {}};
}

QString shownText(const std::string& bytes) {
  QString text = fromCp1251(bytes);
  // One character per byte. A ";" is refused too, but it shows itself.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[size_t(i)]);
    if (isSendableByte(byte) || byte == ';') continue;
    if (byte < 0x20) text[i] = QChar(char16_t(kControlPictures + byte));
    else if (byte == 0x7F) text[i] = QChar(kDeletePicture);
    else text[i] = QChar(kNoCharacter);
  }
  return text;
}

EditAcceptance acceptEdit(const std::string& stored, const QString& edited) {
  // One shown character per stored byte, so positions in the one are
  // positions in the other.
  const QString shown = shownText(stored);
  const qsizetype shorter = std::min(shown.size(), edited.size());
  qsizetype head = 0;
  while (head < shorter && shown[head] == edited[head]) ++head;
  qsizetype tail = 0;
  while (tail < shorter - head && shown[shown.size() - 1 - tail] == edited[edited.size() - 1 - tail]) ++tail;

  EditAcceptance typed = acceptEditedText(edited.mid(head, edited.size() - head - tail));
  if (!typed.bytes) {
    typed.position += head;
    return typed;
  }
  typed.bytes = stored.substr(0, size_t(head)) + *typed.bytes + stored.substr(stored.size() - size_t(tail));
  return typed;
}

}  // namespace ks
