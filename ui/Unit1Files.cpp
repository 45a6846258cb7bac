// Open (Button3) and save (Button2) of the active table's file, through the
// file dialogs OpenDialog1 and SaveDialog1. The reading and writing rules are
// the files layer's; a load replaces the table only when the whole file has
// been read, and a save replaces the file only when the whole table is on the
// disk, so a failure leaves both as they were.

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <exception>
#include <filesystem>

#include "files/CsvFile.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "ui/GridEditor.h"
#include "ui/TableFileMessages.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

std::filesystem::path filePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void showFileMessage(UserDialogs& dialogs, const FileMessage& message) {
  dialogs.messageBox(message.text, message.caption, DialogIcon::None, message.buttons);
}

}  // namespace

// The progress bar of a load or save: 0 at the start, then one step per
// record read or written. Redrawing the bar costs a hundred times more than a
// record, so while the records run it is moved at most every 40 ms; when the
// operation ends it shows the exact count. When the file cannot be opened
// nothing has started, and the bar goes back to where it was.
class FileProgress {
 public:
  explicit FileProgress(TForm1& form) : form_(form), before_(form.ProgressBar1->value()) {
    form_.setProgressPosition(0);
    shown_.start();
  }

  void record(int done) {
    done_ = done;
    if (!shown_.hasExpired(kRedrawInterval)) return;
    form_.setProgressPosition(done);
    shown_.restart();
  }
  // Where the bar stays: as before when the file could not be opened, at the
  // count reached when the operation stopped, at 0 when it completed.
  void finish(bool opened, bool complete) {
    form_.setProgressPosition(!opened ? before_ : complete ? 0 : done_);
  }

 private:
  static constexpr qint64 kRedrawInterval = 40;  // ms
  TForm1& form_;
  const int before_;
  int done_ = 0;
  QElapsedTimer shown_;
};

// A CSV file replaces the grid table whole, or, refused, leaves it as it was
// with a message that names the line and the column.
void TForm1::openCsv(int page, const QString& path, FileProgress& progress) {
  TableData before = workspace_.table(page);
  CsvLoadResult result;
  try {
    result = loadCsvFile(filePath(path), page, workspace_);
  } catch (const std::exception& e) {
    result.status = CsvLoadResult::Status::CannotOpen;
    result.systemError = e.what();
  }
  const bool complete = result.status == CsvLoadResult::Status::Ok;
  progress.finish(result.status != CsvLoadResult::Status::CannotOpen && result.status != CsvLoadResult::Status::TooLarge,
                  complete);
  if (!complete) {
    showFileMessage(*dialogs_, withFileName(csvLoadFailureMessage(page, result), path));
    return;
  }
  gridEditor_->tableLoaded(page, std::move(before));
  workspace_.markUnchanged(page);
  workspace_.setLoadedFileLabel(page, path.toStdString());
  pageFiles_.remember(page, path, workspace_.table(page));
  SaveDialog1.setFileName(page, path);
  showFileLabel();
  if (const auto notice = csvSummaryMessage(result)) showFileMessage(*dialogs_, withFileName(*notice, path));
}

void TForm1::Button3Click() {
  if (transferRunning_) return;
  const int page = activePage();
  if (!keepChanges(page)) return;
  const std::optional<QString> path = OpenDialog1.execute(*dialogs_, page);
  if (!path) return;
  repaint();

  FileProgress progress(*this);
  std::function<void(int)> onRecord;
  // A parameter file is a single line; the bar counts only grid records.
  if (isGridPage(page)) onRecord = [&progress](int record) { progress.record(record); };
  if (isGridPage(page) && isCsvPath(filePath(*path))) {
    openCsv(page, *path, progress);
    return;
  }
  std::optional<TableData> before;
  if (isGridPage(page)) before = workspace_.table(page);
  LoadResult result;
  try {
    result = loadTableFile(filePath(*path), page, workspace_, onRecord);
  } catch (const std::exception& e) {
    result.status = LoadResult::Status::BadFormat;  // no line to quote
    result.systemError = e.what();
  }
  const bool complete = result.status == LoadResult::Status::Ok;
  if (complete && !isGridPage(page)) repaint();
  progress.finish(result.status != LoadResult::Status::CannotOpen && result.status != LoadResult::Status::TooLarge &&
                      result.status != LoadResult::Status::WrongEncoding,
                  complete);
  if (!complete) {
    showFileMessage(*dialogs_, withFileName(loadFailureMessage(page, result), *path));
    return;
  }
  if (before) gridEditor_->tableLoaded(page, std::move(*before));
  workspace_.markUnchanged(page);
  workspace_.setLoadedFileLabel(page, path->toStdString());
  pageFiles_.remember(page, *path, workspace_.table(page));
  SaveDialog1.setFileName(page, *path);
  showFileLabel();
}

void TForm1::Button2Click() { savePage(activePage()); }

bool TForm1::savePage(int page) {
  if (transferRunning_) return false;
  const std::optional<QString> path = SaveDialog1.execute(*dialogs_, page);
  if (!path || !mayReplaceFile(page, *path)) return false;
  const bool csv = isGridPage(page) && isCsvPath(filePath(*path));
  if (csv) {
    const std::vector<CsvRowNotReadBack> rows = csvRowsNotReadBack(page, workspace_.table(page));
    if (!rows.empty()) {
      const FileMessage question = csvNotReadBackQuestion(page, rows);
      if (dialogs_->messageBox(question.text, question.caption, DialogIcon::Warning, question.buttons) !=
          DialogAnswer::Yes)
        return false;
    }
  }
  repaint();

  FileProgress progress(*this);
  SaveResult result;
  try {
    if (csv)
      result = saveCsvFile(filePath(*path), page, workspace_);
    else
      result = saveTableFile(filePath(*path), page, workspace_, [&progress](int record) { progress.record(record); });
  } catch (const std::exception& e) {
    result.status = SaveResult::Status::WriteFailed;
    result.systemError = e.what();
  }
  const bool complete = result.status == SaveResult::Status::Ok;
  progress.finish(result.status != SaveResult::Status::CannotOpen, complete);
  if (!complete) {
    // The dialog keeps the name, to offer it again.
    showFileMessage(*dialogs_, withFileName(saveFailureMessage(result), *path));
    return false;
  }
  workspace_.markUnchanged(page);
  // The label showing the saved file is the sign that the save happened.
  workspace_.setLoadedFileLabel(page, path->toStdString());
  // Another page that showed this file does not hold what it holds now.
  for (int other = 0; other < kPageCount; ++other) {
    if (other == page || !pageFiles_.shows(other, *path)) continue;
    pageFiles_.replacedByAnotherPage(other);
    showChangedMark(other);
  }
  pageFiles_.remember(page, *path, workspace_.table(page));
  showChangedMark(page);
  showFileLabel();
  return true;
}

// A save replaces without a question only the file this page was opened
// from or saved to, and only while nobody else changed it on the disk.
bool TForm1::mayReplaceFile(int page, const QString& path) {
  // A folder or a missing file: the save itself says what becomes of it.
  if (!QFileInfo(path).isFile()) return true;
  QString question;
  if (const std::optional<int> other = pageFiles_.pageShowing(path, page))
    question = QStringLiteral("Файл «%1» — файл страницы «%2».\nЗаменить его таблицей «%3»?")
                   .arg(path, QString::fromUtf8(tableInfo(*other).caption), QString::fromUtf8(tableInfo(page).caption));
  else if (!pageFiles_.shows(page, path))
    question = QStringLiteral("%1 уже существует.\nХотите заменить его?").arg(QFileInfo(path).fileName());
  else if (pageFiles_.changedOnDisk(page))
    question = QStringLiteral("Файл «%1» изменён на диске после того, как это окно его открыло или сохранило.\n"
                              "Заменить его?")
                   .arg(path);
  else
    return true;
  return dialogs_->messageBox(question, QStringLiteral("Сохранить"), DialogIcon::Warning, DialogButtons::YesNo) ==
         DialogAnswer::Yes;
}

}  // namespace ks
