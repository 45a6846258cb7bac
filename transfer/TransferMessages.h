#pragma once
// The texts that the transfers show, in one place (UTF-8).

#include <string>
#include <vector>

#include "transfer/ChangedRecords.h"
#include "transfer/CodingInterval.h"
#include "transfer/CutFields.h"
#include "transfer/OperatorPasswordSettings.h"
#include "transfer/TransferFrontEnd.h"
#include "transfer/WriteRangeCheck.h"

namespace ks::messages {

inline constexpr const char* kNotConnected = "ЭККА не подключен";
inline constexpr const char* kBadBounds = "Ошибка! Неверные границы данных!";
// Parameter pages: plain box, with "!".
inline constexpr const char* kParameterPageDone = "Операция завершена успешно!";
// Grid pages: captioned box.
inline constexpr const char* kDone = "Операция завершена успешно";
inline constexpr const char* kAborted = "Операция прервана";
inline constexpr const char* kIncorrectData = "Приняты некорректные данные из ЭККА! Ошибка! Операция прерана!";

// "Таблица "<caption>"  в ЭККА будет перезаписана. Продолжить ?"
std::string overwriteConfirmation(int page);

// The clear's question: overwriteConfirmation, and on a grid page a line
// saying that every record becomes its default record.
std::string clearConfirmation(int page);

// While a record's tries run: "ЭККА не отвечает, запись 5, попытка 2 из 10".
std::string retryProgress(const RecordFailure& failure, int attempt);

// A coding-interval box that does not hold a whole number.
std::string notWholeNumber(const CodingIntervalError& error);

// A row that cannot be written; names the row and the column heading.
std::string unencodableRecord(const RecordEncodingProblem& problem);
// The same without the frame: "Строка 3, столбец «Цена»: «abc» не число."
std::string encodingProblem(const RecordEncodingProblem& problem);
// Above the list of every row of a write that cannot be encoded.
std::string encodingProblemsHeading(size_t listed, int total);

// The operators' password setting, which the clear cannot use: the file and
// the line or key, never a password.
std::string invalidOperatorPassword(const InvalidOperatorPassword& error);

// The question before a grid write: the confirmation and, when the rows to
// write are known (`plan`), how many records will be sent; a full write over
// a register whose read was stopped adds that the rows not read will
// overwrite its records; a write of only the changed records, how many rows
// are left out because nothing is known of them.
std::string writeConfirmation(int page, const WritePlan* plan, bool onlyChanged);

// Before a write that would cut texts longer than their fields: the fields
// (row, column, length, width), the first ones listed, and the question
// whether to write them cut.
std::string cutFieldsQuestion(int page, const CutFields& cut);

// The line added to the end message of a write of only the changed
// records: how many were sent, how many left out as unchanged, and how many
// left out because they were neither read nor edited (said only when some
// were).
std::string changedRecordsSent(int sent, int unchanged, int notKnown = 0);

// The end of a grid transfer or a clear: "Операция завершена успешно" or
// "Операция прервана"; a run that went to its end but gave records up says
// "Операция завершена с ошибками." with how many and the first ten. (A clear
// that was stopped also lists the records it could not clear.)
std::string transferEnd(TransferKind kind, bool aborted, const std::vector<int>& givenUp);

// The end message of a read, `end`, with a line naming the records (the
// first ten) whose reply held more fields than the table has; `end` itself
// when there are none.
std::string withMoreFields(const std::string& end, const std::vector<int>& records);

// The end of a transfer whose port is gone: the record reached, the device
// and what the system said, and how many records were transferred (`done`)
// before.
std::string connectionLost(TransferKind kind, int record, int done, const std::string& reason);

// The error dialog's line under its label: the record and why it failed.
std::string recordFailure(const RecordFailure& failure);

}  // namespace ks::messages
