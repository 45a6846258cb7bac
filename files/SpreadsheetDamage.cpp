#include "files/SpreadsheetDamage.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "codec/FieldRule.h"

namespace ks {
namespace {

bool isCodeColumn(int page, int field) {
  if (!holdsNumberOrCode(page, field)) return false;
  const FieldRuleKind kind = gridFieldRules(page)[size_t(field - 1)].kind;
  return kind != FieldRuleKind::Price && kind != FieldRuleKind::Quantity;
}

bool isErrorValue(const QString& text) {
  // The error values of the common spreadsheet programs, English and Russian.
  static const std::array<QString, 15> kErrorValues = {
      QStringLiteral("#NAME?"),   QStringLiteral("#VALUE!"),  QStringLiteral("#REF!"),   QStringLiteral("#DIV/0!"),
      QStringLiteral("#N/A"),     QStringLiteral("#NULL!"),   QStringLiteral("#NUM!"),   QStringLiteral("#ИМЯ?"),
      QStringLiteral("#ЗНАЧ!"),   QStringLiteral("#ССЫЛКА!"), QStringLiteral("#ДЕЛ/0!"), QStringLiteral("#Н/Д"),
      QStringLiteral("#ПУСТО!"),  QStringLiteral("#ЧИСЛО!"),  QStringLiteral("#СПИЛЛ!")};
  const QString cell = text.trimmed();
  if (!cell.startsWith(u'#') && !cell.startsWith(u'E', Qt::CaseInsensitive)) return false;
  for (const QString& value : kErrorValues)
    if (cell.compare(value, Qt::CaseInsensitive) == 0) return true;
  static const QRegularExpression kNumbered(QStringLiteral("^Err:\\d{3}$"), QRegularExpression::CaseInsensitiveOption);
  return kNumbered.match(cell).hasMatch();
}

bool isExponent(const QString& text) {
  if (!text.contains(u'e', Qt::CaseInsensitive)) return false;
  static const QRegularExpression kExponent(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)[eE][+-]?\\d+$"));
  return kExponent.match(text.trimmed()).hasMatch();
}

bool isNumericDate(const QString& text) {
  if (!text.contains(u'/') && !text.contains(u'-') && text.count(u'.') < 2) return false;
  // Day, month and year in either order, with "/", "." or "-"; a time may follow.
  static const QRegularExpression kDate(
      QStringLiteral("^(\\d{1,2}([/.-])\\d{1,2}\\2\\d{2,4}|\\d{4}([/.-])\\d{1,2}\\3\\d{1,2})([ T]\\d{1,2}:\\d{2}(:\\d{2})?)?$"));
  return kDate.match(text).hasMatch();
}

// "2-Jan", "Jan-02", "2-Jan-26", "01.фев", "1-бер": a day and a month's name
// (English, Russian or Ukrainian, shortened or whole), as spreadsheets show
// a code such as "2-1" or "1.2" they took for a date.
bool isNamedMonthDate(const QString& text) {
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) return false;
  static const QString kMonth = QStringLiteral(
      "(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec|"
      "янв|фев|мар|апр|май|мая|июн|июл|авг|сен|окт|ноя|дек|"
      "січ|лют|бер|кві|тра|чер|лип|сер|вер|жов|лис|гру)\\p{L}*\\.?");
  static const QRegularExpression kDate(
      QStringLiteral("^(\\d{1,2}[-./ ]%1([-./ ]\\d{2,4})?|%1[-./ ]\\d{1,4})$").arg(kMonth),
      QRegularExpression::CaseInsensitiveOption);
  return kDate.match(text).hasMatch();
}

// "01:02:00", "1:02:00 AM": a code such as "1:2" taken for a time of day.
bool isTime(const QString& text) {
  static const QRegularExpression kTime(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?( ?[AP]M)?$"),
                                        QRegularExpression::CaseInsensitiveOption);
  return text.contains(u':') && kTime.match(text).hasMatch();
}

bool isDate(const QString& text) {
  const QString cell = text.trimmed();
  return isNumericDate(cell) || isNamedMonthDate(cell) || isTime(cell);
}

}  // namespace

// Columns that hold numbers or codes made of digits: a spreadsheet guesses
// their type. Names and texts are taken as they are.
bool holdsNumberOrCode(int page, int field) {
  switch (page) {
    case 0: return field != 2;  // all but the name
    case 1: return field == 1;  // the password
    case 2: return field != 3;  // the 0-1 switches, not the name
    default: return false;      // departments and header lines are texts
  }
}

SpreadsheetDamage spreadsheetDamage(int page, int field, const QString& text) {
  if (text.isEmpty()) return SpreadsheetDamage::None;
  if (isErrorValue(text)) return SpreadsheetDamage::ErrorValue;
  if (holdsNumberOrCode(page, field) && isExponent(text)) return SpreadsheetDamage::Exponent;
  if (isCodeColumn(page, field) && isDate(text)) return SpreadsheetDamage::Date;
  return SpreadsheetDamage::None;
}

}  // namespace ks
