#include "files/CsvNumbers.h"

#include <QStringList>

#include "codec/FieldRule.h"

namespace ks {
namespace {

constexpr QChar kBlank = u' ';

// Spreadsheets group thousands with a space, a no-break space (Russian and
// Ukrainian locales) or a narrow no-break space (French ones).
bool isBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
QChar otherMark(QChar mark) { return mark == u'.' ? u',' : u'.'; }

// How a number cell is written: which marks it uses and how they can be read.
struct Shape {
  enum class Kind {
    Invalid,    // not a number at all
    Plain,      // digits only
    Decimal,    // one mark that can only be a decimal mark ("12,50", ".5")
    Ambiguous,  // "1,250": a decimal mark before three digits, or grouping
    Grouped,    // grouping marks, and perhaps a decimal mark after them
  };
  Kind kind = Kind::Invalid;
  QChar decimal;  // Decimal, Ambiguous, Grouped: the decimal mark (null when none)
  QChar group;    // Grouped: the grouping mark, kBlank for any blank
  QString sign;
  QStringList runs;  // the digit runs between the marks
};

// A first group of one to three digits, then groups of three.
bool isGrouping(const QStringList& runs, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype n = runs[i].size();
    if (i == 0 ? (n < 1 || n > 3) : n != 3) return false;
  }
  return true;
}

Shape groupedShape(Shape shape, const QList<QChar>& marks) {
  for (const QString& run : shape.runs)
    if (run.isEmpty()) return {};
  const QChar last = marks.back();
  const qsizetype groups = marks.count(last) == marks.size() ? shape.runs.size() : shape.runs.size() - 1;
  if (groups < shape.runs.size()) {  // a decimal mark ends the grouped digits
    if (last == kBlank || marks.count(last) != 1 || marks.count(marks.front()) != marks.size() - 1) return {};
    shape.decimal = last;
  }
  if (!isGrouping(shape.runs, groups)) return {};
  shape.group = marks.front();
  shape.kind = Shape::Kind::Grouped;
  return shape;
}

Shape shapeOf(const QString& text) {
  Shape shape;
  QString body = text.trimmed();
  if (body.startsWith(u'-') || body.startsWith(u'+')) {
    shape.sign = body.left(1);
    body.remove(0, 1);
  }
  QList<QChar> marks;
  QString run;
  for (QChar c : body) {
    if (isDigit(c)) {
      run += c;
    } else if (c == u'.' || c == u',' || isBlank(c)) {
      shape.runs << run;
      run.clear();
      marks << (isBlank(c) ? kBlank : c);
    } else {
      return {};
    }
  }
  shape.runs << run;
  if (shape.runs.join(QString()).isEmpty()) return {};
  if (marks.isEmpty()) {
    shape.kind = Shape::Kind::Plain;
    return shape;
  }
  if (marks.size() > 1 || marks.front() == kBlank) return groupedShape(shape, marks);
  // One "." or ",": the only doubt is grouping by a single mark, "1,250".
  const QString& integer = shape.runs[0];
  const bool couldGroup = isGrouping(shape.runs, 2) && !integer.startsWith(u'0');
  shape.kind = couldGroup ? Shape::Kind::Ambiguous : Shape::Kind::Decimal;
  shape.decimal = marks.front();
  return shape;
}

// The number without grouping marks, its decimal mark "." (when it has one);
// an Ambiguous shape is read as grouped when `grouped`.
QString plainNumber(const Shape& shape, bool grouped) {
  const bool fraction = !shape.decimal.isNull() && !(shape.kind == Shape::Kind::Ambiguous && grouped);
  const qsizetype integerRuns = fraction ? shape.runs.size() - 1 : shape.runs.size();
  QString out = shape.sign + shape.runs.mid(0, integerRuns).join(QString());
  if (fraction) out += u'.' + shape.runs.back();
  return out;
}

}  // namespace

std::optional<CsvNumbers::Column> CsvNumbers::numberColumn(int page, int field) {
  switch (gridFieldRules(page)[size_t(field - 1)].kind) {
    case FieldRuleKind::Price: return Column::Price;
    case FieldRuleKind::Quantity: return Column::Quantity;
    default: return std::nullopt;
  }
}

void CsvNumbers::observe(const QString& text) {
  const Shape shape = shapeOf(text);
  auto decimalSeen = [this](QChar mark) { (mark == u'.' ? dotDecimal_ : commaDecimal_) = true; };
  if (shape.kind == Shape::Kind::Decimal) decimalSeen(shape.decimal);
  if (shape.kind != Shape::Kind::Grouped) return;
  if (!shape.decimal.isNull()) decimalSeen(shape.decimal);
  if (shape.group != kBlank) decimalSeen(otherMark(shape.group));
}

QChar CsvNumbers::decimalMark() const {
  if (dotDecimal_ == commaDecimal_) return {};
  return dotDecimal_ ? u'.' : u',';
}

CsvNumbers::Reading CsvNumbers::read(const QString& text, Column column) const {
  using Kind = Reading::Kind;
  const Shape shape = shapeOf(text);
  const bool conflicting = bothDecimalMarks();
  const QChar mark = decimalMark();
  switch (shape.kind) {
    case Shape::Kind::Invalid: return {Kind::NotANumber, {}, false};
    case Shape::Kind::Plain:
    case Shape::Kind::Decimal: return {Kind::Taken, plainNumber(shape, false), false};
    case Shape::Kind::Ambiguous: {
      const bool fileDecimal = mark == shape.decimal;
      const bool registerQuantity =
          mark.isNull() && !conflicting && shape.decimal == u'.' && column == Column::Quantity;
      if (fileDecimal || registerQuantity) return {Kind::Taken, plainNumber(shape, false), false};
      return {Kind::Grouped, {}, false};
    }
    case Shape::Kind::Grouped:
      if (conflicting) return {Kind::Grouped, {}, false};
      return {Kind::Taken, plainNumber(shape, true), true};
  }
  return {Kind::NotANumber, {}, false};
}

QString CsvNumbers::certain(const QString& text) {
  const Shape shape = shapeOf(text);
  // A spreadsheet set to a language whose grouping mark this is reads any
  // three digits after the mark as a group: "1000.000" and "0.500" become
  // 1000000 and 500 in a German one, "1234,500" 1234500 in an English one.
  const bool oneMark = shape.kind == Shape::Kind::Ambiguous || shape.kind == Shape::Kind::Decimal;
  if (!oneMark || shape.runs.size() != 2 || shape.runs[1].size() != 3) return text;
  // Two or four decimals cannot be a group of three digits.
  QString decimals = shape.runs[1];
  if (decimals.endsWith(u'0'))
    decimals.chop(1);
  else
    decimals += u'0';
  return shape.sign + shape.runs[0] + shape.decimal + decimals;
}

std::optional<CsvNumbers::Readings> CsvNumbers::ambiguousReadings(const QString& text) {
  const Shape shape = shapeOf(text);
  if (shape.kind != Shape::Kind::Ambiguous) return std::nullopt;
  QString decimal = plainNumber(shape, false);
  while (decimal.endsWith(u'0')) decimal.chop(1);
  if (decimal.endsWith(u'.')) decimal.chop(1);
  return Readings{decimal, plainNumber(shape, true)};
}

}  // namespace ks
