// The pages whose texts differ from what was last read, written, opened or
// saved: a mark on their tabs, and a question before their edits would be
// lost by closing the window, opening a file or reading the register.

#include <QCloseEvent>
#include <QTabWidget>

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
  PageControl1->setTabText(page, workspace_.isChanged(page) ? caption + kChangedMark : caption);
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
  for (int page = 0; page < kPageCount; ++page) {
    if (keepChanges(page)) continue;
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace ks
