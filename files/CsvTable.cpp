/*
 * Converts a grid table to CSV bytes and back. Composing writes the headings, then the rows that
 * hold something, each under its own number. Parsing decodes the bytes, tries each separator on
 * the first record until the headings match, then reads the text again from the top and hands the
 * rows to readRow, ending at the first problem. Text is QString on the CSV side and Windows-1251
 * bytes in the table; cellBytes decides what may cross.
 */
#include "files/CsvTable.h"

#include <QStringDecoder>
#include <QStringList>
#include <vector>

#include "codec/DecimalFormat.h"
#include "codec/FieldRule.h"
#include "codec/SendableText.h"
#include "files/DelimitedText.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

using Kind = CsvProblem::Kind;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// Spreadsheets of Russian and Ukrainian locales write ";", since "," is their
// decimal separator; others write "," or, copied as text, TAB.
constexpr QChar kWrittenSeparator = u';';
// Tried in this order; the first that yields the page's headings is used for the whole file.
constexpr QChar kSeparators[] = {u';', u'\t', u','};

const TableInfo& gridInfo(int page) {
  if (!isGridPage(page)) throw std::out_of_range("CSV is for the grid pages");
  return tableInfo(page);
}

// Column 1 has its own heading, so entry 0 of `headings` is not used here: column 2 reads entry 1.
// A column outside the list makes at() throw.
QString headingOf(const TableInfo& info, int column) {
  return column == 1 ? QStringLiteral("Ряд") : QString::fromUtf8(info.headings.at(size_t(column - 1)));
}

bool holdsSomething(const TableData& table, int record) {
  for (int f = 1; f <= table.fields(); ++f)
    if (!table.text(record, f).empty()) return true;
  return false;
}

QString decodeFile(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(3);
  // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
  // next call. One error sends the whole text to Windows-1251: there "Ряд" is D0 FF E4, and FF
  // cannot occur in UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (!utf8.hasError()) return text;
  return fromCp1251(bytes);  // an older program's export, in the code page itself
}

bool isHeadingRow(const TableInfo& info, const QStringList& fields) {
  // One more than the page's fields, for the row number in front.
  const int columns = info.fields + 1;
  if (fields.size() < columns) return false;
  for (int column = 1; column <= columns; ++column)
    if (fields[column - 1].trimmed().compare(headingOf(info, column), Qt::CaseInsensitive) != 0) return false;
  // A spreadsheet may carry empty columns beyond the table's.
  for (qsizetype i = columns; i < fields.size(); ++i)
    if (!fields[i].trimmed().isEmpty()) return false;
  return true;
}

bool isBlankRow(const QStringList& fields) {
  for (const QString& field : fields)
    if (!field.trimmed().isEmpty()) return false;
  return true;
}

// 1 to `records`, or 0 when the text is not such a row number.
int rowNumber(const QString& text, int records) {
  bool ok = false;
  const QString trimmed = text.trimmed();
  // toInt alone would also take a sign, as in "+5".
  for (QChar c : trimmed)
    if (c < u'0' || c > u'9') return 0;
  // Empty text and numbers too large for an int pass the digit check; `ok` turns them into 0.
  const int row = trimmed.toInt(&ok);
  return ok && row >= 1 && row <= records ? row : 0;
}

// Why `text` cannot be stored as a cell, or Kind::None with its bytes: the
// code page, then the one rule of what may be sent to the register.
Kind cellBytes(const QString& text, std::string& bytes, std::string& refused) {
  auto converted = toCp1251(text);
  if (!converted) {
    // Goes by whole code points, so a character outside the 16-bit range is reported as one and
    // not as half a surrogate pair.
    for (char32_t c : text.toUcs4()) {
      const QString one = QString::fromUcs4(&c, 1);
      if (!toCp1251(one)) {
        refused = one.toStdString();
        break;
      }
    }
    return Kind::NotInCodePage;
  }
  if (const auto bad = findUnsendableByte(*converted)) {
    if (bad->byte == ';') return Kind::Semicolon;
    // Windows-1251 assigns no character to 0x98. The code page has one byte per character, so the
    // byte's position is also the index into `text`.
    if (bad->byte == 0x98) {
      refused = text.mid(qsizetype(bad->position), 1).toStdString();
      return Kind::NotInCodePage;
    }
    return Kind::ControlCharacter;
  }
  bytes = std::move(*converted);
  return Kind::None;
}

bool isNumberColumn(const FieldRule& rule) {
  return rule.kind == FieldRuleKind::Price || rule.kind == FieldRuleKind::Quantity;
}

CsvProblem problem(Kind kind, int line, int column, const QString& text = {}) {
  return {kind, line, column, 0, text.toStdString()};
}

// Checks the row number, then fields beyond the table, then the cells from left to right, storing
// each cell as it passes. `fields` needs at least one entry, which a record read without bad
// quotes has.
CsvProblem readRow(const TableInfo& info, const QStringList& fields, int line, std::vector<int>& lineOfRow,
                   TableData& table) {
  const int row = rowNumber(fields[0], info.records);
  if (row == 0) return problem(Kind::BadRowNumber, line, 1, fields[0]);
  // Lines count from 1, so 0 marks a row not met yet.
  if (lineOfRow[size_t(row)] != 0) {
    CsvProblem repeated = problem(Kind::RepeatedRow, line, 1, fields[0].trimmed());
    repeated.earlierLine = lineOfRow[size_t(row)];
    return repeated;
  }
  lineOfRow[size_t(row)] = line;
  // Blanks count as content here, unlike in the heading row. Index i is CSV column i + 1.
  for (qsizetype i = info.fields + 1; i < fields.size(); ++i)
    if (!fields[i].isEmpty()) return problem(Kind::ExtraField, line, int(i) + 1, fields[i]);
  const auto rules = gridFieldRules(info.page);
  for (int f = 1; f <= info.fields; ++f) {
    // A spreadsheet may leave out empty fields at the end of a row.
    const QString text = f < fields.size() ? fields[f] : QString();
    std::string bytes;
    std::string refused;
    if (const Kind kind = cellBytes(text, bytes, refused); kind != Kind::None) {
      CsvProblem found = problem(kind, line, f + 1, text);
      // For this kind the message needs the one refused character, not the whole field.
      if (kind == Kind::NotInCodePage) found.text = refused;
      return found;
    }
    // An empty price or quantity is accepted. The parsed value serves only as a test; the cell
    // gets the text's own bytes.
    if (!bytes.empty() && isNumberColumn(rules[size_t(f - 1)]) && !parseDecimal(bytes))
      return problem(Kind::NotANumber, line, f + 1, text);
    table.setText(row, f, std::move(bytes));
  }
  return {};
}

}  // namespace

std::string csvHeading(int page, int column) { return headingOf(gridInfo(page), column).toStdString(); }

std::string composeCsv(int page, const TableData& table) {
  const TableInfo& info = gridInfo(page);
  QString text;
  text.reserve(qsizetype(table.records()) * 16);
  for (int column = 1; column <= info.fields + 1; ++column) {
    if (column > 1) text += kWrittenSeparator;
    appendDelimitedField(text, headingOf(info, column), kWrittenSeparator);
  }
  text += u"\r\n";
  for (int r = 1; r <= table.records(); ++r) {
    // Skipped rows leave gaps in the numbering: with only rows 1 and 5 filled, two lines follow
    // the headings, numbered 1 and 5.
    if (!holdsSomething(table, r)) continue;
    text += QString::number(r);
    for (int f = 1; f <= table.fields(); ++f) {
      text += kWrittenSeparator;
      appendDelimitedField(text, fromCp1251(table.text(r, f)), kWrittenSeparator);
    }
    text += u"\r\n";
  }
  return kByteOrderMark + text.toUtf8().toStdString();
}

CsvProblem parseCsv(int page, std::string_view bytes, TableData& table) {
  const TableInfo& info = gridInfo(page);
  // Gives the table the page's shape and empties it, so rows the file does not list come out
  // empty.
  table = TableData(info.records, info.fields);
  const QString text = decodeFile(bytes);

  QStringList fields;
  int line = 0;
  bool badQuotes = false;
  const QChar* separator = nullptr;
  for (const QChar& candidate : kSeparators) {
    DelimitedRecords records(text, candidate);
    // A wrong separator usually leaves the heading line with too few fields. An empty file has no
    // record for any candidate and ends as NoHeadings.
    if (records.next(fields, line, badQuotes) && !badQuotes && isHeadingRow(info, fields)) {
      separator = &candidate;
      break;
    }
  }
  if (!separator) return problem(Kind::NoHeadings, 1, 0);

  // The reader that matched ended with its loop pass, so a new one starts at the top and steps
  // over the headings.
  DelimitedRecords records(text, *separator);
  records.next(fields, line, badQuotes);  // the headings
  // One entry more than there are rows, so that a row number is the index itself.
  std::vector<int> lineOfRow(size_t(info.records) + 1, 0);
  while (records.next(fields, line, badQuotes)) {
    // Tested before the fields are looked at, since the list stops short at the faulty field.
    if (badQuotes) return problem(Kind::BadQuotes, line, 0);
    // readRow would refuse such a row for its missing number.
    if (isBlankRow(fields)) continue;
    if (CsvProblem found = readRow(info, fields, line, lineOfRow, table); found.kind != Kind::None) return found;
  }
  return {};
}

}  // namespace ks
