#include "files/CsvTable.h"

#include <algorithm>
#include <span>
#include <QStringDecoder>
#include <QStringList>
#include <vector>

#include "codec/DecimalFormat.h"
#include "codec/FieldRule.h"
#include "codec/RegisterNumber.h"
#include "codec/SendableText.h"
#include "files/CsvNumbers.h"
#include "files/DelimitedText.h"
#include "files/OtherCyrillic.h"
#include "files/SpreadsheetDamage.h"
#include "files/TextEncoding.h"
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

// Why the bytes cannot be decoded as a CSV text, or Kind::None with `text`.
// UTF-8, with or without the mark; otherwise Windows-1251, an older
// program's export in the code page itself, unless the heading line is
// UTF-8 with letters beyond ASCII: then a later line is damaged.
CsvProblem decodeFile(std::string_view bytes, QString& text) {
  if (const TextEncoding encoding = guessTextEncoding(bytes);
      encoding == TextEncoding::Utf16 || encoding == TextEncoding::Utf32)
    return {Kind::WideEncoding, 1, 0, 0, encodingName(encoding)};
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(3);
  const int badLine = firstLineNotUtf8(bytes);
  if (badLine == 0) {
    text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return {};
  }
  const std::string_view headings = bytes.substr(0, bytes.find('\n'));
  const bool utf8Headings =
      badLine > 1 && std::any_of(headings.begin(), headings.end(), [](char c) { return (c & 0x80) != 0; });
  if (utf8Headings) return {Kind::NotUtf8, badLine, 0, 0, {}};
  text = fromCp1251(bytes);
  return {};
}

// The separator that the first line of `text` seems to use, for a message.
QString likelySeparator(const QString& text) {
  const QStringView first = QStringView(text).left(text.indexOf(u'\n'));
  const QChar* best = nullptr;
  qsizetype most = 0;
  for (const QChar& candidate : kSeparators)
    if (const qsizetype n = first.count(candidate); n > most) most = n, best = &candidate;
  return best ? QString(*best) : QString();
}

bool isHeadingRow(const TableInfo& info, const QStringList& fields) {
  const int columns = info.fields + 1;
  if (fields.size() < columns) return false;
  // The first column as this program writes it, or as the page's grid heads it.
  const QString first = fields[0].trimmed();
  if (first.compare(headingOf(info, 1), Qt::CaseInsensitive) != 0 &&
      first.compare(QString::fromUtf8(info.headings.at(0)), Qt::CaseInsensitive) != 0)
    return false;
  for (int column = 2; column <= columns; ++column)
    if (fields[column - 1].trimmed().compare(headingOf(info, column), Qt::CaseInsensitive) != 0) return false;
  // A spreadsheet may carry empty columns beyond the table's.
  for (qsizetype i = columns; i < fields.size(); ++i)
    if (!fields[i].trimmed().isEmpty()) return false;
  return true;
}

// The separator that makes the first line of `text` the page's headings, or
// null when none does.
const QChar* headingsSeparator(const TableInfo& info, const QString& text) {
  QStringList fields;
  int line = 0;
  bool badQuotes = false;
  for (const QChar& candidate : kSeparators) {
    DelimitedRecords records(text, candidate);
    if (records.next(fields, line, badQuotes) && !badQuotes && isHeadingRow(info, fields)) return &candidate;
  }
  return nullptr;
}

// The encoding, KOI8-R or CP866, in which the first line of `bytes` is the
// page's headings; null when neither.
const char* otherCyrillicHeadings(const TableInfo& info, std::string_view bytes) {
  for (const OtherCyrillicReading& reading : otherCyrillicReadings(bytes.substr(0, bytes.find('\n'))))
    if (headingsSeparator(info, reading.text)) return reading.encoding;
  return nullptr;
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
    for (char32_t c : text.toUcs4()) {
      // One character; QString::fromUcs4 would drop a U+FEFF as a byte-order mark.
      const QString one = QStringView(QChar::fromUcs4(c)).toString();
      if (!toCp1251(one)) {
        refused = one.toStdString();
        break;
      }
    }
    return Kind::NotInCodePage;
  }
  if (const auto bad = findUnsendableByte(*converted)) {
    if (bad->byte == ';') return Kind::Semicolon;
    refused = text.mid(qsizetype(bad->position), 1).toStdString();
    return bad->byte == 0x98 ? Kind::NotInCodePage : Kind::ControlCharacter;
  }
  bytes = std::move(*converted);
  return Kind::None;
}

CsvProblem problem(Kind kind, int line, int column, const QString& text = {}) {
  return {kind, line, column, 0, text.toStdString()};
}

Kind damageKind(SpreadsheetDamage damage) {
  switch (damage) {
    case SpreadsheetDamage::None: break;
    case SpreadsheetDamage::ErrorValue: return Kind::SpreadsheetError;
    case SpreadsheetDamage::Exponent: return Kind::Exponent;
    case SpreadsheetDamage::Date: return Kind::DateInCode;
  }
  return Kind::None;
}

struct CsvRow {
  int line;
  QStringList fields;
};

// Reads the rows of a file whose headings are found, one number rule for all.
class RowReader {
 public:
  RowReader(const TableInfo& info, int headingFields, TableData& table, CsvReadSummary* summary)
      : info_(info), headingFields_(headingFields), table_(table), summary_(summary),
        lineOfRow_(size_t(info.records) + 1, 0) {}

  // The first passes: which decimal mark the file uses, and whether any of
  // its numbers needs converting.
  void observe(const CsvRow& row) {
    for (int f = 1; f <= info_.fields && f < row.fields.size(); ++f)
      if (isNumberColumn(f) && !row.fields[f].isEmpty()) numbers_.observe(row.fields[f]);
  }
  void plan(const CsvRow& row) {
    for (int f = 1; f <= info_.fields && f < row.fields.size(); ++f)
      if (isNumberColumn(f) && !row.fields[f].isEmpty() && numbers_.read(row.fields[f], numberColumn(f)).converted) plainNumbers_ = true;
  }

  CsvProblem read(const CsvRow& row) {
    const QStringList& fields = row.fields;
    const int row_ = rowNumber(fields[0], info_.records);
    if (row_ == 0) return problem(Kind::BadRowNumber, row.line, 1, fields[0]);
    if (lineOfRow_[size_t(row_)] != 0) {
      CsvProblem repeated = problem(Kind::RepeatedRow, row.line, 1, fields[0].trimmed());
      repeated.earlierLine = lineOfRow_[size_t(row_)];
      return repeated;
    }
    lineOfRow_[size_t(row_)] = row.line;
    // Every row has the fields of the headings line (blank extra headings
    // included): a "," inside a field without quotes, a decimal comma in a
    // file separated by ",", makes one more, and a row left short is as
    // likely cut. A row with the table's columns only is taken even where the
    // headings line has blank extra ones.
    if (fields.size() > headingFields_ || fields.size() < info_.fields + 1) {
      CsvProblem counted = problem(Kind::FieldCount, row.line, 0);
      counted.fields = int(fields.size());
      counted.headingFields = headingFields_;
      return counted;
    }
    // Blank cells beyond the table's columns are ignored, as in the headings.
    for (qsizetype i = info_.fields + 1; i < fields.size(); ++i)
      if (!fields[i].trimmed().isEmpty()) return problem(Kind::ExtraField, row.line, int(i) + 1, fields[i]);
    for (int f = 1; f <= info_.fields; ++f) {
      const QString& text = fields[f];
      std::string bytes;
      if (CsvProblem found = cell(row.line, f, text, bytes); found.kind != Kind::None) return found;
      table_.setText(row_, f, std::move(bytes));
    }
    return {};
  }

 private:
  bool isNumberColumn(int f) const { return CsvNumbers::numberColumn(info_.page, f).has_value(); }
  CsvNumbers::Column numberColumn(int f) const { return *CsvNumbers::numberColumn(info_.page, f); }

  CsvProblem cell(int line, int f, const QString& text, std::string& bytes) {
    if (const Kind damage = damageKind(spreadsheetDamage(info_.page, f, text)); damage != Kind::None)
      return problem(damage, line, f + 1, text);
    QString stored = text;
    const bool number = isNumberColumn(f) && !text.isEmpty();
    if (number) {
      const CsvNumbers::Reading reading = numbers_.read(text, numberColumn(f));
      if (reading.kind == CsvNumbers::Reading::Kind::Grouped) {
        CsvProblem grouped = problem(Kind::GroupedNumber, line, f + 1, text);
        grouped.bothDecimalMarks = numbers_.bothDecimalMarks();
        return grouped;
      }
      if (reading.kind == CsvNumbers::Reading::Kind::NotANumber) return problem(Kind::NotANumber, line, f + 1, text);
      if (reading.converted) noteConverted(line, text, reading.plain);
      if (plainNumbers_) stored = reading.plain;
    }
    std::string refused;
    if (const Kind kind = cellBytes(stored, bytes, refused); kind != Kind::None) {
      CsvProblem found = problem(kind, line, f + 1, text);
      if (kind == Kind::NotInCodePage || kind == Kind::ControlCharacter) found.text = refused;
      return found;
    }
    if (number && !parseDecimal(bytes)) return problem(Kind::NotANumber, line, f + 1, text);
    return {};
  }

  void noteConverted(int line, const QString& written, const QString& stored) {
    if (!summary_) return;
    if (summary_->convertedNumbers++ > 0) return;
    summary_->firstConverted = written.toStdString();
    summary_->firstConvertedTo = stored.toStdString();
    summary_->firstConvertedLine = line;
  }

  const TableInfo& info_;
  qsizetype headingFields_;
  TableData& table_;
  CsvReadSummary* summary_;
  std::vector<int> lineOfRow_;
  CsvNumbers numbers_;
  bool plainNumbers_ = false;
};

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
    if (!holdsSomething(table, r)) continue;
    text += QString::number(r);
    for (int f = 1; f <= table.fields(); ++f) {
      text += kWrittenSeparator;
      const QString cell = fromCp1251(table.text(r, f));
      appendDelimitedField(text, CsvNumbers::numberColumn(page, f) ? CsvNumbers::certain(cell) : cell,
                           kWrittenSeparator);
    }
    text += u"\r\n";
  }
  return kByteOrderMark + text.toUtf8().toStdString();
}

namespace {

// Reads `bytes` into `table` (see parseCsv). With `badRows`, a row that
// cannot be read is listed there and the reading goes on.
CsvProblem readCsv(int page, std::string_view bytes, TableData& table, CsvReadSummary* summary,
                   std::vector<CsvRowNotReadBack>* badRows) {
  const TableInfo& info = gridInfo(page);
  table = TableData(info.records, info.fields);
  if (summary) *summary = {};
  QString text;
  if (CsvProblem undecodable = decodeFile(bytes, text); undecodable.kind != Kind::None) return undecodable;

  const QChar* separator = headingsSeparator(info, text);
  if (!separator) {
    if (const char* encoding = otherCyrillicHeadings(info, bytes)) return problem(Kind::OtherEncoding, 1, 0, encoding);
    return problem(Kind::NoHeadings, 1, 0, likelySeparator(text));
  }
  QStringList fields;
  int line = 0;
  bool badQuotes = false;

  // Every row first: whether "1,250" is 1250 or 1.25 depends on the others.
  DelimitedRecords records(text, *separator);
  records.next(fields, line, badQuotes);  // the headings
  const int headingFields = int(fields.size());
  std::vector<CsvRow> rows;
  while (records.next(fields, line, badQuotes)) {
    if (badQuotes) return problem(Kind::BadQuotes, line, 0);
    if (!isBlankRow(fields)) rows.push_back({line, fields});
  }
  RowReader reader(info, headingFields, table, summary);
  for (const CsvRow& row : rows) reader.observe(row);
  for (const CsvRow& row : rows) reader.plan(row);
  for (const CsvRow& row : rows) {
    CsvProblem found = reader.read(row);
    if (found.kind == Kind::None) continue;
    if (!badRows) return found;
    badRows->push_back({rowNumber(row.fields[0], info.records), found.column, found.kind, found.text, {}});
  }
  return {};
}

bool listed(const std::vector<CsvRowNotReadBack>& rows, int row) {
  return std::any_of(rows.begin(), rows.end(), [row](const CsvRowNotReadBack& bad) { return bad.row == row; });
}

}  // namespace

CsvProblem parseCsv(int page, std::string_view bytes, TableData& table, CsvReadSummary* summary) {
  return readCsv(page, bytes, table, summary, nullptr);
}

std::vector<CsvRowNotReadBack> csvRowsNotReadBack(int page, const TableData& table) {
  TableData again;
  std::vector<CsvRowNotReadBack> bad;
  readCsv(page, composeCsv(page, table), again, nullptr, &bad);
  for (int r = 1; r <= table.records(); ++r) {
    if (listed(bad, r)) continue;
    for (int f = 1; f <= table.fields(); ++f)
      if (!sameGridCell(page, f, table.text(r, f), again.text(r, f))) {
        bad.push_back({r, f + 1, Kind::None, fromCp1251(table.text(r, f)).toStdString(),
                       fromCp1251(again.text(r, f)).toStdString()});
        break;
      }
  }
  std::sort(bad.begin(), bad.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
  return bad;
}

std::string unseenAsCodes(const std::string& utf8) {
  QString shown;
  // A U+FEFF at the start is a character here, not a byte-order mark to skip.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
  const QList<uint> characters = text.toUcs4();
  // Beside other characters a code is set apart: "12.50<0xA0>", not "12.500xA0".
  const bool apart = characters.size() > 1;
  for (char32_t c : characters) {
    const QChar::Category category = QChar::category(c);
    const bool unseen = category == QChar::Other_Control || category == QChar::Other_Format ||
                        (QChar::isSpace(c) && c != U' ');
    if (unseen) {
      const QString code =
          QStringLiteral("0x%1").arg(uint(c), c > 0xFF ? 4 : 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
      shown += apart ? u'<' + code + u'>' : code;
    } else
      shown += QString::fromUcs4(&c, 1);
  }
  return shown.toStdString();
}

}  // namespace ks
