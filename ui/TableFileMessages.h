#pragma once
// The message boxes of opening and saving a table file: which text, caption
// and buttons a failed load or save shows.

#include <QString>
#include <optional>
#include <vector>

#include "files/CsvFile.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "ui/UserDialogs.h"

namespace ks {

struct FileMessage {
  QString text;
  QString caption;
  DialogButtons buttons = DialogButtons::Ok;
};

// The box for a load that did not complete (status other than Ok). A format
// error ends with the faulty line's first character, converted from
// Windows-1251; a read that failed, or any other error, is a format error
// without a character.
FileMessage loadFailureMessage(int page, const LoadResult& result);

// The box for a save that did not complete (status other than Ok).
FileMessage saveFailureMessage(const SaveResult& result);

// The message with the file it is about on a line of its own at the end.
FileMessage withFileName(FileMessage message, const QString& path);

// Why a price or quantity `value` written with a thousands separator, or a
// mark that may be one, is not taken (a CSV cell or a pasted one), and what
// to do about it; `bothMarks` when the other numbers use both "." and ","
// as the decimal mark.
QString groupedNumberText(const QString& value, bool bothMarks);

// The box for a CSV file that was not loaded into grid page `page`: where in
// the file and why, and that the table was not changed.
FileMessage csvLoadFailureMessage(int page, const CsvLoadResult& result);

// The question before a CSV save of grid page `page` when `rows` (ascending,
// not empty) would not read back as they are: the first ten, each with its
// column and cause, and the count.
FileMessage csvNotReadBackQuestion(int page, const std::vector<CsvRowNotReadBack>& rows);

// The notice after a CSV file was loaded with numbers converted (their
// thousands separators removed), or nullopt when nothing was.
std::optional<FileMessage> csvSummaryMessage(const CsvLoadResult& result);

}  // namespace ks
