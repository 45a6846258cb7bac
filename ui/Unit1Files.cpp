// Open (Button3) and save (Button2) of the active table's file, through the
// file dialogs OpenDialog1 and SaveDialog1. The reading and writing rules are
// the files layer's; a load replaces the table only when the whole file has
// been read, and a save replaces the file only when the whole table is on the
// disk, so a failure leaves both as they were.

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <exception>
#include <filesystem>

#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "ui/TableFileMessages.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

std::filesystem::path filePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void showFileMessage(UserDialogs& dialogs, const FileMessage& message) {
  dialogs.messageBox(message.text, message.caption, DialogIcon::None, message.buttons);
}

}  // namespace

void TForm1::Button3Click() {
  const int page = activePage();
  const std::optional<QString> path = OpenDialog1.execute(*dialogs_, page);
  if (!path) return;
  repaint();

  // The bar counts the records read; it is untouched when the file cannot be
  // opened, as nothing was read then.
  const int positionBefore = ProgressBar1->value();
  setProgressPosition(0);
  std::function<void(int)> progress;
  if (isGridPage(page)) progress = [this](int record) { setProgressPosition(record); };
  LoadResult result;
  try {
    result = loadTableFile(filePath(*path), page, workspace_, progress);
  } catch (const std::exception&) {
    showFileMessage(*dialogs_, loadErrorMessage());
    return;
  }
  if (result.status == LoadResult::Status::CannotOpen) setProgressPosition(positionBefore);
  if (result.status != LoadResult::Status::Ok) {
    showFileMessage(*dialogs_, loadFailureMessage(result));
    return;
  }
  if (!isGridPage(page)) repaint();
  setProgressPosition(0);
  workspace_.setLoadedFileLabel(path->toStdString());
  Label5->setText(*path);
}

void TForm1::Button2Click() {
  const int page = activePage();
  const std::optional<QString> path = SaveDialog1.execute(*dialogs_, page);
  if (!path) return;
  repaint();

  // As for a load: the bar counts the records written, and is untouched when
  // the file cannot be created.
  const int positionBefore = ProgressBar1->value();
  setProgressPosition(0);
  SaveResult result;
  try {
    result = saveTableFile(filePath(*path), page, workspace_, [this](int record) { setProgressPosition(record); });
  } catch (const std::exception&) {
    showFileMessage(*dialogs_, saveErrorMessage());
    return;
  }
  if (result.status == SaveResult::Status::CannotOpen) setProgressPosition(positionBefore);
  if (result.status != SaveResult::Status::Ok) {
    showFileMessage(*dialogs_, saveFailureMessage(result));  // the dialog keeps the name, to be offered again
    return;
  }
  setProgressPosition(0);
  SaveDialog1.setFileName({});
}

}  // namespace ks
