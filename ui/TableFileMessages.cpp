#include "ui/TableFileMessages.h"

#include "files/TableFileFormat.h"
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

}  // namespace

FileMessage loadFailureMessage(const LoadResult& result) {
  switch (result.status) {
    case LoadResult::Status::CannotOpen:
      return {kOpenErrorText, QStringLiteral("Файл отсутствует или неверный формат")};
    case LoadResult::Status::CutShort:
      return {QStringLiteral("Конец файла! \n В файле неверное число записей!"),
              QStringLiteral("Незапланированный конец файла")};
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
