// The pages whose texts differ from what was last read, written, opened or
// saved: a mark on their tabs, and a question before their edits would be
// lost by closing the window, opening a file or reading the register.

#include <QCloseEvent>
#include <QStringList>
#include <QTabWidget>

#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

const QString kChangedMark = QStringLiteral("*");

QString changesQuestion(int page) {
  return QStringLiteral("Сохранить изменения?\n\nИзменена таблица «%1».").arg(QString::fromUtf8(tableInfo(page).caption));
}

}  // namespace

void TForm1::showChangedMark(int page) {
  const QString caption = QString::fromUtf8(tableInfo(page).caption);
  // A page whose file another page's save replaced is marked as well.
  const bool marked = workspace_.isChanged(page) || pageFiles_.replacedByAnother(page);
  PageControl1->setTabText(page, marked ? caption + kChangedMark : caption);
}

bool TForm1::keepChanges(int page) {
  if (!workspace_.isChanged(page)) return true;
  switch (dialogs_->messageBox(changesQuestion(page), QString(), DialogIcon::Warning,
                               DialogButtons::SaveDiscardCancel)) {
    case DialogAnswer::Save: return savePage(page);
    case DialogAnswer::Discard: return true;
    default: return false;
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (transferRunning_) {
    // A hidden window must not go on with a read of many minutes: the
    // transfer ends after its current record, as with Stop, and the window
    // is closed then (with its questions).
    afterTransfer_ = AfterTransfer::Close;
    abortRequested = true;
    event->ignore();
    return;
  }
  // Text typed into a cell and not yet stored counts as an edit, whichever
  // way the window is closed (the desktop's close does not take the focus
  // from the editor, as the button does).
  for (StringGrid* g : grids_) g->commitEditor();
  for (int page = 0; page < kPageCount; ++page) {
    if (keepChanges(page) && keepFile(page)) continue;
    event->ignore();
    return;
  }
  event->accept();
}

bool TForm1::keepFile(int page) {
  if (workspace_.isChanged(page) || !pageFiles_.fileDiffers(page, workspace_.table(page))) return true;
  const QString question =
      QStringLiteral("Сохранить таблицу «%1» в её файл?\n\nВ файле не то, что в таблице (таблица записана в ЭККА "
                     "или прочитана из неё, или файл заменён другой страницей):\n%2")
          .arg(QString::fromUtf8(tableInfo(page).caption), pageFiles_.path(page).value_or(QString()));
  switch (dialogs_->messageBox(question, QString(), DialogIcon::Warning, DialogButtons::SaveDiscardCancel)) {
    case DialogAnswer::Save: return savePage(page);
    case DialogAnswer::Discard: return true;
    default: return false;
  }
}

void TForm1::checkFilesOnDisk() {
  if (transferRunning_) return;
  QStringList told;
  for (int page = 0; page < kPageCount; ++page) {
    if (!pageFiles_.newDiskChange(page)) continue;
    const QString path = pageFiles_.path(page).value_or(QString());
    if (told.contains(path)) continue;
    told << path;
    dialogs_->messageBox(QStringLiteral("Файл «%1» изменён или удалён на диске после того, как это окно его "
                                        "открыло или сохранило. Таблица «%2» в окне осталась прежней; «Открыть» "
                                        "прочитает файл заново.")
                             .arg(path, QString::fromUtf8(tableInfo(page).caption)),
                         QString(), DialogIcon::Warning, DialogButtons::Ok);
  }
  showFileLabel();
}

}  // namespace ks
