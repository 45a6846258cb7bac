#include "ui/TableFileMessages.h"

#include <QStringList>

#include "files/TableFileFormat.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

const QString kOpenErrorText = QStringLiteral("Ошибка открытия файла");
const QString kSaveCaption = QStringLiteral("Ошибка работы с файлом");
const QString kWriteErrorText = QStringLiteral("Ошибка записи данных в файл");

// The record of a grid line that does not read back as saved. The box keeps
// its usual first line; this one says where the trouble is.
QString notStorableDetail(const SaveResult& result) {
  if (result.field == 0)
    return QStringLiteral("Запись %1: строка длиннее %2 байт не читается из файла.")
        .arg(result.record)
        .arg(kLongestReadableLine);
  return QStringLiteral("Запись %1, поле %2: текст с \";\" или переводом строки не читается из файла.")
      .arg(result.record)
      .arg(result.field);
}

QString heading(int page, int column) { return QString::fromStdString(csvHeading(page, column)); }

QString csvPlace(int page, const CsvProblem& problem) {
  QString place = QStringLiteral("Строка %1").arg(problem.line);
  if (problem.column > tableInfo(page).fields + 1) return place + QStringLiteral(", столбец %1").arg(problem.column);
  if (problem.column > 0) place += QStringLiteral(", столбец «%1»").arg(heading(page, problem.column));
  return place;
}

QString csvProblemText(int page, const CsvProblem& problem) {
  using Kind = CsvProblem::Kind;
  const QString place = csvPlace(page, problem);
  const QString text = QString::fromStdString(problem.text);
  switch (problem.kind) {
    case Kind::None: break;
    case Kind::NoHeadings: {
      QStringList headings;
      for (int column = 1; column <= tableInfo(page).fields + 1; ++column) headings << heading(page, column);
      return QStringLiteral("Первая строка файла — не заголовки столбцов страницы «%1»:\n%2\n"
                            "Возможно, это файл другой таблицы.")
          .arg(QString::fromUtf8(tableInfo(page).caption), headings.join(u';'));
    }
    case Kind::BadQuotes:
      return place + QStringLiteral(": кавычки поля не закрыты, или после закрывающей кавычки идёт текст.");
    case Kind::BadRowNumber:
      return place + QStringLiteral(": «%1» — не номер ряда от 1 до %2.").arg(text).arg(tableInfo(page).records);
    case Kind::RepeatedRow:
      return place + QStringLiteral(": ряд %1 уже был в строке %2.").arg(text).arg(problem.earlierLine);
    case Kind::ExtraField: return place + QStringLiteral(": у таблицы нет такого столбца («%1»).").arg(text);
    case Kind::ControlCharacter:
      return place + QStringLiteral(": управляющие символы (перевод строки, табуляция) в тексте недопустимы.");
    case Kind::Semicolon: return place + QStringLiteral(": знак «;» в тексте недопустим: он разделяет поля записи.");
    case Kind::NotInCodePage:
      return place + QStringLiteral(": знак «%1» нельзя записать в кодировке Windows-1251.").arg(text);
    case Kind::NotANumber: return place + QStringLiteral(": «%1» — не число.").arg(text);
  }
  return place;
}

}  // namespace

FileMessage csvLoadFailureMessage(int page, const CsvLoadResult& result) {
  if (result.status == CsvLoadResult::Status::CannotOpen)
    return {kOpenErrorText, QStringLiteral("Файл отсутствует или неверный формат")};
  return {csvProblemText(page, result.problem) + QStringLiteral("\nТаблица не изменена."),
          QStringLiteral("Неверный формат файла")};
}

FileMessage loadFailureMessage(const LoadResult& result) {
  switch (result.status) {
    case LoadResult::Status::CannotOpen:
      return {kOpenErrorText, QStringLiteral("Файл отсутствует или неверный формат")};
    case LoadResult::Status::CutShort:
      return {QStringLiteral("Конец файла! \n В файле неверное число записей!"),
              QStringLiteral("Незапланированный конец файла")};
    case LoadResult::Status::NotATableFile:
      return {(result.foreign == ForeignStart::ByteOrderMark
                   ? QStringLiteral("Строка 1 начинается с метки порядка байтов UTF-8")
                   : QStringLiteral("Строка 1 — заголовки столбцов CSV")) +
                  QStringLiteral(": это не файл таблицы (файл CSV открывается как «CSV (*.csv)»).\nТаблица не изменена."),
              QStringLiteral("Неверный формат файла")};
    case LoadResult::Status::BadFormat:
    case LoadResult::Status::Ok:
      break;
  }
  return {QStringLiteral("Ошибка чтения данных в файл ") + fromCp1251(result.firstChar),
          QStringLiteral("Неверный формат файла")};
}

FileMessage saveFailureMessage(const SaveResult& result) {
  switch (result.status) {
    case SaveResult::Status::CannotOpen:
      return {kOpenErrorText, kSaveCaption, DialogButtons::OkCancel};
    case SaveResult::Status::NotStorable:
      return {kWriteErrorText + u'\n' + notStorableDetail(result), kSaveCaption, DialogButtons::OkCancel};
    case SaveResult::Status::WriteFailed:
    case SaveResult::Status::Ok:
      break;
  }
  return {kWriteErrorText, kSaveCaption, DialogButtons::OkCancel};
}

FileMessage withFileName(FileMessage message, const QString& path) {
  message.text += QStringLiteral("\nФайл: ") + path;
  return message;
}

}  // namespace ks
