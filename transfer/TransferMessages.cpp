/*
 * Composes the Russian UTF-8 texts of the read, write and clear operations from plain values: page
 * numbers, counts, record lists, a write plan, error descriptions. The functions keep no state,
 * show nothing themselves and can be called in any order; in the write, the engine hands the
 * results to its front end. Larger texts are built from smaller ones: the questions before a clear
 * and a write start with the overwrite question, and a full encoding error wraps the short one.
 * Captions, headings and box labels come from the catalogue by page number.
 */
#include "transfer/TransferMessages.h"

#include <algorithm>

#include "codec/RecordEncoding.h"
#include "codec/SendableText.h"
#include "transfer/RecordAttempts.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks::messages {
namespace {

// How many record numbers a message lists before it gives up on the rest.
constexpr size_t kListedRecords = 10;

// Expects UTF-8. Workspace text is in CP1251, so encodingProblem converts it before it gets here.
std::string quoted(const std::string& utf8) { return "«" + utf8 + "»"; }

// Ten records are listed in full; with eleven the text ends "…, 10, …" after the tenth number.
// Callers print the full count beside the list, so a shortened list still tells how many there
// are. An empty vector gives an empty string.
std::string listOf(const std::vector<int>& records) {
  std::string list;
  for (size_t i = 0; i < records.size() && i < kListedRecords; ++i)
    list += (i ? ", " : "") + std::to_string(records[i]);
  if (records.size() > kListedRecords) list += ", …";
  return list;
}

}  // namespace

// Both clearConfirmation and writeConfirmation append their lines to this sentence, so it has to
// stay a complete question without a trailing line break.
std::string overwriteConfirmation(int page) {
  return std::string("Таблица \"") + tableInfo(page).caption + "\"  в ЭККА будет перезаписана. Продолжить ?";
}

std::string clearConfirmation(int page) {
  const std::string question = overwriteConfirmation(page);
  // A parameter page's clear sends nothing.
  if (!isGridPage(page)) return question;
  return question + "\nВсе записи таблицы в ЭККА будут заменены записями по умолчанию, прежние записи будут потеряны.";
}

// The total comes from RecordAttempts::kAttempts, whereas forClear counts its tries with its own
// kClearAttempts; the two have to agree for this text to be right about a clear. The causes are
// worded here to open a sentence and in recordFailure to follow a colon, so a new FailureCause
// needs a case in both.
std::string retryProgress(const RecordFailure& failure, int attempt) {
  std::string cause;
  switch (failure.cause) {
    case FailureCause::NoAnswer: cause = "ЭККА не отвечает"; break;
    case FailureCause::ErrorReply: cause = "ЭККА отвечает ошибкой"; break;
    case FailureCause::DamagedReply: cause = "Ответ ЭККА искажён"; break;
    case FailureCause::PortGone: cause = "Порт недоступен"; break;
  }
  return cause + ", запись " + std::to_string(failure.record) + ", попытка " + std::to_string(attempt) + " из " +
         std::to_string(RecordAttempts::kAttempts);
}

std::string notWholeNumber(const CodingIntervalError& error) {
  return "Интервал кодирования: в поле " + quoted(error.field) + " не целое число: " + quoted(error.text);
}

// The second line says that nothing was written, which is true only of a problem found before the
// first record is sent, as writeGrid and writeParameters do with their checks.
std::string unencodableRecord(const RecordEncodingProblem& problem) {
  return "Ошибка! " + encodingProblem(problem) + "\nВ ЭККА ничего не записано.";
}

std::string encodingProblemsHeading(size_t listed, int total) {
  std::string heading = "Эти строки нельзя записать в ЭККА: " + std::to_string(total) + ".";
  // With 3 problems listed out of 5 the heading gives 5 as the total and adds that the first 3 are
  // shown; when all are listed the sentence is left out.
  if (int(listed) < total) heading += " Показаны первые " + std::to_string(listed) + ".";
  return heading + " В ЭККА ничего не записано. Двойной щелчок по строке списка выделяет ячейку.";
}

// Joins the place (row or page, then the column or box if one is known) and the reason. The row is
// named by rowLabel, not by its bare number.
std::string encodingProblem(const RecordEncodingProblem& problem) {
  const TableInfo& table = tableInfo(problem.page);
  std::string where = isGridPage(problem.page) ? "Строка " + rowLabel(problem.page, problem.row)
                                               : std::string("Страница ") + quoted(table.caption);
  // Field 0 means that the problem belongs to the record as a whole, such as a text that is too
  // long, so no column or box is named.
  if (problem.field > 0) {
    // Headings are indexed by the field number itself but boxes from zero: field 1 is headings[1]
    // on a grid page and boxes[0] on a parameter page.
    const char* name = isGridPage(problem.page) ? table.headings[size_t(problem.field)]
                                                : table.boxes[size_t(problem.field - 1)].label;
    where += std::string(", ") + (isGridPage(problem.page) ? "столбец " : "поле ") + quoted(name);
  }
  // A password must not appear on the screen, so the word for password stands in its place. Other
  // values are converted from the workspace's CP1251.
  const std::string text = isPasswordField(problem.page, problem.field)
                               ? std::string("Пароль")
                               : quoted(fromCp1251(problem.text).toStdString());
  std::string what;
  switch (problem.kind) {
    case RecordEncodingProblem::Kind::NotANumber: what = ": " + text + " не число."; break;
    case RecordEncodingProblem::Kind::TooLong: what = ": запись слишком длинная для ЭККА."; break;
    case RecordEncodingProblem::Kind::TooLongForReadBack:
      what = ": запись не уместится в ответ ЭККА при чтении (не более " + std::to_string(kReadReplyLimit) + " байт).";
      break;
    case RecordEncodingProblem::Kind::Unsendable:
      what = ": " + text + " содержит " + (problem.byte == ';' ? "знак " : "байт ") + byteName(problem.byte) +
             ", его нельзя передать в ЭККА.";
      break;
    // The allowed range is filled in by findParameterProblems for this kind and the next;
    // problemOf does not set it.
    case RecordEncodingProblem::Kind::BadParameter:
      what = ": " + text + " — нужно целое число: " + problem.allowed + ".";
      break;
    case RecordEncodingProblem::Kind::EmptyParameter:
      what = ": поле пусто — нужно целое число: " + problem.allowed + ".";
      break;
  }
  return where + what;
}

// An unreadable file is reported first and the problem's kind is then ignored, since there was no
// content to judge. The key and line phrases are prepared in advance because several cases share
// them.
std::string invalidOperatorPassword(const InvalidOperatorPassword& error) {
  const PasswordSettingProblem& problem = error.problem();
  const std::string key = "Operator" + std::to_string(problem.operatorNumber);
  const std::string line = "строка " + std::to_string(problem.line) + ": ";
  std::string what;
  if (!error.unreadable().empty()) {
    what = "файл нельзя прочитать (" + error.unreadable() + ")";
  } else {
    switch (problem.kind) {
      case PasswordSettingProblem::Kind::MalformedLine:
        what = line + "это не [группа], не комментарий и не строка ключ=значение";
        break;
      case PasswordSettingProblem::Kind::NotAPassword:
        what = line + "пароль по умолчанию " + key + " не число из одной или двух цифр";
        break;
      case PasswordSettingProblem::Kind::Duplicate:
        what = line + key + " задан второй раз";
        break;
      case PasswordSettingProblem::Kind::Missing:
        // No line number is given here, because a key that is absent has no line to point at.
        what = "нет ключа " + key + " в группе [OperatorPasswords]; добавьте строку " + key +
               "=N, где N — пароль по умолчанию из одной или двух цифр";
        break;
      case PasswordSettingProblem::Kind::NoGroup:
        what = (problem.line != 0 ? line + "эта группа — не [OperatorPasswords]; " : std::string()) +
               "в файле нет группы [OperatorPasswords]; нужна эта строка, точно так, а за ней строки "
               "Operator1=N … Operator20=N, где N — пароль по умолчанию из одной или двух цифр";
        break;
    }
  }
  return "Пароли операторов по умолчанию не прочитаны: " + what + ".\nФайл настроек: " + error.path() +
         "\nВ ЭККА ничего не записано.";
}

std::string writeConfirmation(int page, const WritePlan* plan, bool onlyChanged) {
  std::string text = overwriteConfirmation(page);
  // writeGrid passes no plan when the coding interval is bad; the question is then asked without
  // counts, and the interval is refused after the answer.
  if (!plan) return text;
  text += "\nБудет записано записей: " + std::to_string(plan->toSend) + ".";
  if (plan->notKnown == 0) return text;
  const std::string count = std::to_string(plan->notKnown);
  // The same count has opposite meanings: with 5 unknown rows, a write of changed records leaves
  // the 5 out, while a full write sends them over whatever the register holds.
  if (onlyChanged) return text + "\nНе прочитано из ЭККА и не будет отправлено: " + count + ".";
  return text + "\nСтрок, не прочитанных из ЭККА: " + count + ". Они будут записаны поверх записей ЭККА.";
}

std::string cutFieldsQuestion(int page, const CutFields& cut) {
  // A long list would push the buttons off the screen.
  constexpr size_t kShown = 10;
  // One rounded number among the listed fields is enough to switch both the heading and the
  // closing question to the wording that mentions rounding.
  const bool rounding = std::any_of(cut.listed.begin(), cut.listed.end(), [](const CutField& f) { return f.rounded(); });
  std::string text = rounding ? "Поля, которые ЭККА не примет как есть: " + std::to_string(cut.total) +
                                    ". Длинные тексты будут записаны первыми знаками, числа — округлёнными:"
                              : "Тексты длиннее своего поля: " + std::to_string(cut.total) +
                                    ". В ЭККА будут записаны только их первые знаки:";
  for (size_t i = 0; i < cut.listed.size() && i < kShown; ++i) {
    const CutField& field = cut.listed[i];
    text += "\nСтрока " + rowLabel(page, field.row) + ", столбец " +
            quoted(tableInfo(page).headings[size_t(field.field)]) + ": ";
    if (field.rounded())
      text += quoted(field.number) + ", в ЭККА — " + field.roundedTo + ".";
    else
      text += std::to_string(field.length) + " знаков, в ЭККА — первые " + std::to_string(field.width) + ".";
  }
  // Compared with the total and not with the list, which may itself have been limited: 12 fields
  // give ten lines and the ellipsis, 10 fields give no ellipsis.
  if (size_t(cut.total) > kShown) text += "\n…";
  return text + (rounding ? "\nЗаписать с обрезкой и округлением?" : "\nЗаписать с обрезкой?");
}

std::string changedRecordsSent(int sent, int unchanged, int notKnown) {
  std::string text =
      "Записано изменённых записей: " + std::to_string(sent) + ", без изменений: " + std::to_string(unchanged);
  if (notKnown > 0) text += ", не прочитано из ЭККА, не отправлено: " + std::to_string(notKnown);
  return text;
}

std::string transferEnd(TransferKind kind, bool aborted, const std::vector<int>& givenUp) {
  // Indexed by the numeric value of TransferKind, so the order must stay Read, Write, Clear, and a
  // new kind needs an entry here and in connectionLost.
  static const char* const notDone[] = {"Не прочитано записей: ", "Не записано записей: ", "Не очищено записей: "};
  const std::string gaps =
      notDone[int(kind)] + std::to_string(givenUp.size()) + " (" + listOf(givenUp) + ")";
  // A read or write that was stopped says only that: the records after it
  // were not reached either, so a list would tell half the story.
  if (aborted) return kind == TransferKind::Clear && !givenUp.empty() ? std::string(kAborted) + "\n" + gaps : kAborted;
  if (givenUp.empty()) return kDone;
  // A write that gave up records 5 and 9 ends with "Не записано записей: 2 (5, 9)" under the
  // heading.
  return "Операция завершена с ошибками.\n" + gaps;
}

std::string withMoreFields(const std::string& end, const std::vector<int>& records) {
  if (records.empty()) return end;
  return end + "\nЗаписи, в которых ЭККА прислала больше полей, чем в таблице (лишние поля не сохранены): " +
         std::to_string(records.size()) + " (" + listOf(records) + ")";
}

// The record is the one at which the port was lost, the count covers those completed before: lost
// at record 7 after six good ones, the text names 7 and 6.
std::string connectionLost(TransferKind kind, int record, int done, const std::string& reason) {
  static const char* const transferred[] = {"Прочитано записей: ", "Записано записей: ", "Очищено записей: "};
  return "Операция прервана: связь с ЭККА потеряна на записи " + std::to_string(record) + ".\n" + reason + "\n" +
         transferred[int(kind)] + std::to_string(done) + ".\nПроверьте подключение и подключитесь снова.";
}

std::string recordFailure(const RecordFailure& failure) {
  std::string cause;
  switch (failure.cause) {
    case FailureCause::NoAnswer: cause = "ЭККА не отвечает."; break;
    case FailureCause::ErrorReply: cause = "ЭККА ответила сообщением об ошибке."; break;
    case FailureCause::DamagedReply: cause = "ответ ЭККА неполный или искажён."; break;
    case FailureCause::PortGone: cause = "порт недоступен (устройство отключено)."; break;
  }
  return "Запись " + std::to_string(failure.record) + ": " + cause;
}

}  // namespace ks::messages
