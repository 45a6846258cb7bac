#include "ui/TableFileMessages.h"

#include <QStringList>

#include "files/CsvNumbers.h"
#include "files/FileBytes.h"
#include "files/TableFileFormat.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

const QString kOpenErrorText = QStringLiteral("Ошибка открытия файла");
const QString kSaveCaption = QStringLiteral("Ошибка работы с файлом");
const QString kWriteErrorText = QStringLiteral("Ошибка записи данных в файл");

// A CSV cell in a message; an operator's password is never shown.
QString shownCell(int page, int column, const std::string& text) {
  if (isPasswordField(page, column - 1)) return QStringLiteral("***");
  return QString::fromStdString(unseenAsCodes(text));
}

// The record of a grid line that does not read back as saved. The box keeps
// its usual first line; this one says where the trouble is.
QString notStorableDetail(const SaveResult& result) {
  // Field 0 stands for the record's line as a whole, so the text gives the length limit instead of
  // a field number.
  if (result.field == 0)
    return QStringLiteral("Запись %1: строка длиннее %2 байт не читается из файла.")
        .arg(result.record)
        .arg(kLongestReadableLine);
  return QStringLiteral("Запись %1, поле %2: текст с \";\" или переводом строки не читается из файла.")
      .arg(result.record)
      .arg(result.field);
}

// The system's own reason (a full disk, a read-only file) on a line of its own.
FileMessage withReason(FileMessage message, const std::string& systemError) {
  if (!systemError.empty()) message.text += QStringLiteral("\nПричина: ") + QString::fromLocal8Bit(systemError);
  return message;
}

FileMessage tooLargeMessage() {
  return {QStringLiteral("Файл больше %1 МБ — больше любой таблицы ЭККА. Это не файл таблицы.")
              .arg(kLargestTableFile / (1024 * 1024)),
          QStringLiteral("Неверный формат файла")};
}

QString heading(int page, int column) { return QString::fromStdString(csvHeading(page, column)); }

// Gives the line, then the column as closely as it is known. Headings exist for columns 1 to
// fields + 1, so with 5 fields column 6 is named by its heading, while column 7 can only be given
// by number. Column 0 or less means the whole line, and nothing is added.
QString csvPlace(int page, const CsvProblem& problem) {
  QString place = QStringLiteral("Строка %1").arg(problem.line);
  if (problem.column > tableInfo(page).fields + 1) return place + QStringLiteral(", столбец %1").arg(problem.column);
  if (problem.column > 0) place += QStringLiteral(", столбец «%1»").arg(heading(page, problem.column));
  return place;
}

// Where a spreadsheet program's import dialog lets the column be text.
const QString kOpenAsText =
    QStringLiteral("Откройте CSV в электронной таблице, задав этому столбцу тип «Текст», и сохраните снова.");

QString separatorName(const QString& separator) {
  return separator == u"\t" ? QStringLiteral("табуляцией") : QStringLiteral("знаком «%1»").arg(separator);
}

QString noHeadingsText(int page, const CsvProblem& problem) {
  QStringList headings;
  for (int column = 1; column <= tableInfo(page).fields + 1; ++column) headings << heading(page, column);
  const QString separator = QString::fromStdString(problem.text);
  const QString fields =
      separator.isEmpty() ? QString() : QStringLiteral(" (поля в ней разделены %1)").arg(separatorName(separator));
  return QStringLiteral("Первая строка файла%1 — не заголовки столбцов страницы «%2»:\n%3\n"
                        "Возможно, это файл другой таблицы.")
      .arg(fields, QString::fromUtf8(tableInfo(page).caption), headings.join(u';'));
}

QString csvProblemText(int page, const CsvProblem& problem) {
  using Kind = CsvProblem::Kind;
  const QString place = csvPlace(page, problem);
  const QString text = shownCell(page, problem.column, problem.text);
  switch (problem.kind) {
    case Kind::None: break;
    case Kind::NoHeadings: return noHeadingsText(page, problem);
    case Kind::WideEncoding:
      return QStringLiteral("Файл записан в кодировке %1. Сохраните его как CSV в кодировке UTF-8.").arg(text);
    case Kind::OtherEncoding:
      return QStringLiteral("Файл записан в кодировке %1, а не UTF-8 или Windows-1251 (в ней его первая строка — "
                            "заголовки столбцов страницы «%2»). Сохраните его как CSV в кодировке UTF-8.")
          .arg(text, QString::fromUtf8(tableInfo(page).caption));
    case Kind::NotUtf8:
      return place + QStringLiteral(": файл в кодировке UTF-8, но эта строка — нет (файл повреждён или собран "
                                    "из частей в разных кодировках).");
    case Kind::BadQuotes:
      return place + QStringLiteral(": кавычки поля не закрыты, или после закрывающей кавычки идёт текст.");
    case Kind::BadRowNumber:
      return place + QStringLiteral(": «%1» — не номер ряда от 1 до %2.").arg(text).arg(tableInfo(page).records);
    case Kind::RepeatedRow:
      return place + QStringLiteral(": ряд %1 уже был в строке %2.").arg(text).arg(problem.earlierLine);
    case Kind::ExtraField: return place + QStringLiteral(": у таблицы нет такого столбца («%1»).").arg(text);
    case Kind::FieldCount:
      return place + QStringLiteral(": полей %1, а в строке заголовков %2. Разделитель внутри поля без кавычек "
                                    "(десятичная запятая в файле, где поля разделены «,») сдвигает следующие поля, "
                                    "а короткая строка может быть обрезана.")
                         .arg(problem.fields)
                         .arg(problem.headingFields);
    case Kind::ControlCharacter:
      return place + QStringLiteral(": управляющий символ %1 (перевод строки, табуляция, ...) в тексте недопустим.")
                         .arg(text);
    case Kind::Semicolon: return place + QStringLiteral(": знак «;» в тексте недопустим: он разделяет поля записи.");
    case Kind::NotInCodePage:
      return place + QStringLiteral(": знак «%1» нельзя записать в кодировке Windows-1251.").arg(text);
    case Kind::NotANumber: return place + QStringLiteral(": «%1» — не число.").arg(text);
    case Kind::GroupedNumber: return place + QStringLiteral(": ") + groupedNumberText(text, problem.bothDecimalMarks);
    case Kind::SpreadsheetError:
      return place + QStringLiteral(": «%1» — значение ошибки электронной таблицы, а не данные. Исправьте ячейку "
                                    "(текст, начинающийся с «=», открывайте без вычисления формул) и сохраните "
                                    "CSV снова.")
                         .arg(text);
    case Kind::Exponent:
      return place + QStringLiteral(": «%1» — число в экспоненциальной записи: электронная таблица потеряла его "
                                    "цифры. ")
                         .arg(text) +
             kOpenAsText;
    case Kind::DateInCode:
      return place + QStringLiteral(": «%1» — дата: электронная таблица приняла код за дату. ").arg(text) +
             kOpenAsText;
  }
  return place;
}

}  // namespace

QString groupedNumberText(const QString& value, bool bothMarks) {
  const QString advice = QStringLiteral(
      " Сохраните цены и количества без разделителя тысяч: числовой формат без разделения разрядов (0 или 0,00) "
      "или столбец как «Текст».");
  const QString both = QStringLiteral(
      "числа файла расходятся в том, что служит десятичным знаком, «.» или «,» (знак, разделяющий тысячи в одном "
      "числе, в другом — десятичный)");
  if (const auto readings = CsvNumbers::ambiguousReadings(value))
    return QStringLiteral("«%1» может быть и %2, и %3: знак в нём — разделитель тысяч или десятичный%4.")
               .arg(value, readings->grouped, readings->decimal,
                    bothMarks ? QStringLiteral(", а ") + both : QString()) +
           advice;
  return QStringLiteral("«%1» — число с разделителем тысяч, а %2.").arg(value, both) + advice;
}

FileMessage csvLoadFailureMessage(int page, const CsvLoadResult& result) {
  if (result.status == CsvLoadResult::Status::CannotOpen)
    return withReason({kOpenErrorText, QStringLiteral("Файл отсутствует или неверный формат")}, result.systemError);
  if (result.status == CsvLoadResult::Status::TooLarge) return tooLargeMessage();
  return {csvProblemText(page, result.problem) + QStringLiteral("\nТаблица не изменена."),
          QStringLiteral("Неверный формат файла")};
}

namespace {

// Why a row of a table would not read back from its CSV, for the question.
QString notReadBackCause(int page, const CsvRowNotReadBack& bad) {
  using Kind = CsvProblem::Kind;
  const QString text = shownCell(page, bad.column, bad.text);
  switch (bad.kind) {
    case Kind::None:
      return QStringLiteral("«%1» прочитается как «%2»").arg(text, QString::fromStdString(unseenAsCodes(bad.readAs)));
    case Kind::ControlCharacter: return QStringLiteral("управляющий символ %1").arg(text);
    case Kind::NotInCodePage: return QStringLiteral("знака «%1» нет в кодировке Windows-1251").arg(text);
    case Kind::Semicolon: return QStringLiteral("знак «;» в тексте");
    case Kind::NotANumber: return QStringLiteral("«%1» — не число").arg(text);
    case Kind::GroupedNumber: return QStringLiteral("«%1» читается как число с разделителем тысяч").arg(text);
    case Kind::SpreadsheetError: return QStringLiteral("«%1» читается как значение ошибки электронной таблицы").arg(text);
    case Kind::Exponent: return QStringLiteral("«%1» читается как число в экспоненциальной записи").arg(text);
    case Kind::DateInCode: return QStringLiteral("«%1» читается как дата").arg(text);
    default: return QStringLiteral("«%1» не читается").arg(text);
  }
}

}  // namespace

FileMessage csvNotReadBackQuestion(int page, const std::vector<CsvRowNotReadBack>& rows) {
  QStringList named;
  for (size_t i = 0; i < rows.size() && i < kRowsNamedInMessages; ++i)
    named << QStringLiteral("%1 (%2: %3)")
                 .arg(rows[i].row)
                 .arg(QString::fromStdString(csvHeading(page, rows[i].column)), notReadBackCause(page, rows[i]));
  const QString more = rows.size() > kRowsNamedInMessages ? QStringLiteral(", …") : QString();
  return {QStringLiteral("Ряды %1%2 (всего %3) не прочитаются из этого CSV обратно такими, как в таблице.\n"
                         "Сохранить всё равно?")
              .arg(named.join(QStringLiteral(", ")), more)
              .arg(rows.size()),
          QStringLiteral("Сохранить как CSV"), DialogButtons::YesNo};
}

std::optional<FileMessage> csvSummaryMessage(const CsvLoadResult& result) {
  const CsvReadSummary& summary = result.summary;
  if (summary.convertedNumbers == 0) return std::nullopt;
  return FileMessage{QStringLiteral("Числа с разделителем тысяч прочитаны без него: %1 (первое — в строке %2: "
                                    "«%3» → %4).")
                         .arg(summary.convertedNumbers)
                         .arg(summary.firstConvertedLine)
                         .arg(QString::fromStdString(summary.firstConverted),
                              QString::fromStdString(summary.firstConvertedTo)),
                     QStringLiteral("Файл прочитан")};
}

FileMessage loadFailureMessage(int page, const LoadResult& result) {
  const QString table = QString::fromUtf8(tableInfo(page).caption);
  switch (result.status) {
    case LoadResult::Status::CannotOpen:
      return withReason({kOpenErrorText, QStringLiteral("Файл отсутствует или неверный формат")}, result.systemError);
    case LoadResult::Status::CutShort:
      return {QStringLiteral("Конец файла! \n В файле неверное число записей!"),
              QStringLiteral("Незапланированный конец файла")};
    case LoadResult::Status::NotATableFile:
      return {(result.foreign == ForeignStart::ByteOrderMark
                   ? QStringLiteral("Строка 1 начинается с метки порядка байтов UTF-8")
                   : QStringLiteral("Строка 1 — заголовки столбцов CSV")) +
                  QStringLiteral(": это не файл таблицы (файл CSV открывается как «CSV (*.csv)»).\nТаблица не изменена."),
              QStringLiteral("Неверный формат файла")};
    case LoadResult::Status::TooLarge: return tooLargeMessage();
    case LoadResult::Status::WrongEncoding:
      return {QStringLiteral("Файл записан в кодировке %1, а файлы таблиц — в Windows-1251: его буквы были бы "
                             "показаны и записаны в ЭККА другими буквами. Сохраните файл в кодировке Windows-1251 "
                             "(или откройте его как CSV).")
                  .arg(QString::fromLatin1(encodingName(result.encoding))),
              QStringLiteral("Неверный формат файла")};
    case LoadResult::Status::ExtraFields:
      return {QStringLiteral("В строке %1 файла больше полей, чем в таблице «%2» (%3): это файл другой таблицы "
                             "или в тексте есть \";\".\nТаблица не изменена.")
                  .arg(result.record)
                  .arg(table)
                  .arg(tableInfo(page).fields),
              QStringLiteral("Неверный формат файла")};
    case LoadResult::Status::ExtraLines:
      return {QStringLiteral("Файл длиннее таблицы: записей в таблице «%1» — %2, а в файле есть строка %3.\n"
                             "Таблица не изменена.")
                  .arg(table)
                  .arg(tableInfo(page).records)
                  .arg(result.record),
              QStringLiteral("Неверный формат файла")};
    case LoadResult::Status::BadFormat:
    case LoadResult::Status::Ok:
      break;
  }
  return withReason({QStringLiteral("Ошибка чтения данных в файл ") + fromCp1251(result.firstChar),
                     QStringLiteral("Неверный формат файла")},
                    result.systemError);
}

FileMessage saveFailureMessage(const SaveResult& result) {
  switch (result.status) {
    case SaveResult::Status::CannotOpen:
      return withReason({kOpenErrorText, kSaveCaption, DialogButtons::OkCancel}, result.systemError);
    case SaveResult::Status::NotStorable:
      return {kWriteErrorText + u'\n' + notStorableDetail(result), kSaveCaption, DialogButtons::OkCancel};
    case SaveResult::Status::ReadsAsUtf8:
      return {kWriteErrorText + QStringLiteral("\nВсе байты таблицы вместе читаются как текст UTF-8, и файл не открылся "
                                               "бы снова как файл таблицы (Windows-1251). Файл не сохранён: измените "
                                               "хотя бы один текст."),
              kSaveCaption, DialogButtons::OkCancel};
    case SaveResult::Status::StartsLikeCsv:
      return {kWriteErrorText + QStringLiteral("\nПервый ряд таблицы начинается как файл CSV (знак порядка байтов UTF-8 "
                                               "или заголовки столбцов), и файл не открылся бы снова как файл "
                                               "таблицы. Файл не сохранён: измените текст первого ряда."),
              kSaveCaption, DialogButtons::OkCancel};
    case SaveResult::Status::WriteFailed:
    case SaveResult::Status::Ok:
      break;
  }
  return withReason({kWriteErrorText, kSaveCaption, DialogButtons::OkCancel}, result.systemError);
}

// The message is taken by value, so the caller's own copy, caption and buttons stay as they were.
FileMessage withFileName(FileMessage message, const QString& path) {
  message.text += QStringLiteral("\nФайл: ") + path;
  return message;
}

}  // namespace ks
