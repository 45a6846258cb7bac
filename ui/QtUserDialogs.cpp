/*
 * Asks the operator questions through Qt windows and turns the replies into the program's own
 * answer types. A message box goes from the requested button set to Qt's buttons, is widened for
 * its caption, run, and its pressed button mapped back. Opening and saving share one file dialog
 * routine. These boxes block until answered, while the problem list stays open beside the owner
 * window, one list at a time.
 */
#include "ui/QtUserDialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QRegularExpression>

#include "ui/DefaultLocaleFileModel.h"
#include "ui/ScanDialog.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace ks {
namespace {

// The caption of a plain notice.
const QString kPlainCaption = QStringLiteral("KS740Cfg");

QMessageBox::Icon qtIcon(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::Information: return QMessageBox::Information;
    case DialogIcon::Warning: return QMessageBox::Warning;
    case DialogIcon::Error: return QMessageBox::Critical;
    case DialogIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(DialogButtons buttons) {
  switch (buttons) {
    case DialogButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case DialogButtons::YesNo:
    case DialogButtons::NoYes: return QMessageBox::Yes | QMessageBox::No;
    case DialogButtons::SaveDiscardCancel: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case DialogButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

// `buttons` must be the set the box was built with, because it decides what an unlisted code
// means: No for a yes/no question, Cancel where there is a Cancel button, otherwise Ok.
DialogAnswer answerOf(int button, DialogButtons buttons) {
  switch (button) {
    case QMessageBox::Yes: return DialogAnswer::Yes;
    case QMessageBox::No: return DialogAnswer::No;
    case QMessageBox::Cancel: return DialogAnswer::Cancel;
    case QMessageBox::Ok: return DialogAnswer::Ok;
    case QMessageBox::Save: return DialogAnswer::Save;
    case QMessageBox::Discard: return DialogAnswer::Discard;
    default: break;
  }
  // Escape or the close box.
  if (buttons == DialogButtons::YesNo || buttons == DialogButtons::NoYes) return DialogAnswer::No;
  if (buttons == DialogButtons::OkCancel || buttons == DialogButtons::SaveDiscardCancel) return DialogAnswer::Cancel;
  return DialogAnswer::Ok;
}

// Gives each pattern as written, in lower case and in upper case, without repeats: "*.Art" becomes
// *.Art, *.art, *.ART, while "*.*" becomes a single "*".
QStringList withBothCases(const QStringList& patterns) {
  QStringList all;
  for (const QString& pattern : patterns) {
    const QString one = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    for (const QString& variant : {one, one.toLower(), one.toUpper()})
      if (!all.contains(variant)) all.append(variant);
  }
  return all;
}

// Returns the first selected path, or nullopt when the dialog is cancelled or nothing is selected.
std::optional<QString> runFileDialog(QWidget* owner, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner, request.title, request.startFolder);
  dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog1") : QStringLiteral("SaveDialog1"));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(qtFileFilters(request.filter));
  dialog.setDefaultSuffix(request.defaultExtension);
  // A name typed without an extension gets the one of the chosen type: with
  // "CSV (*.csv *.CSV)" chosen, "prices" is saved as prices.csv.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
    // Takes the word after the first "(*.": "CSV (*.csv *.CSV)" gives csv, while "All (*)" has no
    // match and goes back to the request's extension.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1).toLower() : request.defaultExtension);
  });
  // An existing file is accepted without a question, so a caller that must not overwrite has to
  // ask itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Qt's own dialog, not the desktop's: its texts, sizes and dates are in
  // Russian like the window's, whatever the session's language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new DefaultLocaleFileModel(&dialog));
  // The detail columns are sized for English texts; Russian dates and types
  // are longer and would be cut. Each folder shown sizes them to what it holds.
  auto* files = dialog.findChild<QFileSystemModel*>();
  // Found by the object name inside Qt's own dialog; if it is not there, the columns keep their
  // sizes.
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (files && details)
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
      for (int column = 1; column < details->model()->columnCount(); ++column) details->resizeColumnToContents(column);
    });
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

// A message box takes its size from its layout, so the width is forced by an empty spacer in a new
// bottom row across all columns: a 200 pixel caption asks for 330. Call it after the title is set;
// the grid then owns the spacer.
void fitCaption(QMessageBox& box) {
  QFont bold = box.font();
  bold.setBold(true);
  // The title bar's icon and its three buttons, with their margins.
  constexpr int kTitleBarControls = 130;
  const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarControls;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// QRect's right() and bottom() are the last pixels inside, hence the + 1 terms. On a screen 1920
// wide from 0, a 560 wide window beside a main window at 0 to 799 starts at 804; beside one at 700
// to 1899 it starts at 136.
QPoint besideWindow(const QRect& main, const QSize& size, const QRect& screen) {
  constexpr int kGap = 4;
  // The inner max keeps the upper limit from falling below the lower one, as std::clamp requires;
  // a window taller than the screen starts at the screen's top.
  const int top = std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
  if (main.right() + kGap + size.width() <= screen.right() + 1) return {main.right() + 1 + kGap, top};
  if (main.left() - kGap - size.width() >= screen.left()) return {main.left() - kGap - size.width(), top};
  return {std::max(screen.left(), screen.right() + 1 - size.width()), top};
}

// Walks the parts two by two, so a last description without a pattern is dropped. "Text
// (*.txt)|*.txt" yields "Text (*.txt *.TXT)": patterns in the description's closing parentheses
// are merged with the listed ones and cut from the text, or they would appear twice.
QStringList qtFileFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    const QRegularExpressionMatch shown = trailingPatterns.match(description);
    if (shown.hasMatch()) {
      patterns = shown.captured(1).split(u' ', Qt::SkipEmptyParts) + patterns;
      description.truncate(shown.capturedStart());
    }
    // Both values go into one arg() call, so a %2 inside a description is not taken for a
    // placeholder.
    filters.append(QStringLiteral("%1 (%2)").arg(description, withBothCases(patterns).join(u' ')));
  }
  return filters;
}

QtUserDialogs::QtUserDialogs(QWidget* owner, TForm2* about, TForm3* error)
    : owner_(owner), about_(about), error_(error) {}

DialogAnswer QtUserDialogs::messageBox(const QString& text, const QString& caption, DialogIcon icon,
                                       DialogButtons buttons) {
  QMessageBox box(qtIcon(icon), caption.isEmpty() ? kPlainCaption : caption, text, qtButtons(buttons), owner_);
  if (buttons == DialogButtons::NoYes) box.setDefaultButton(QMessageBox::No);
  fitCaption(box);
  return answerOf(box.exec(), buttons);
}

// The QPointer turns null when its window is destroyed, so the dialog is created again after that
// and otherwise reused.
ErrorDialogChoice QtUserDialogs::errorDialog(const QString& cause, ErrorDialogKind kind) {
  if (!error_) error_ = new TForm3(owner_);
  return error_->ask(cause, kind);
}

void QtUserDialogs::aboutWindow() {
  if (!about_) about_ = new TForm2(owner_);
  about_->exec();
}

std::optional<QString> QtUserDialogs::openFileName(const FileDialogRequest& request) {
  return runFileDialog(owner_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtUserDialogs::saveFileName(const FileDialogRequest& request) {
  return runFileDialog(owner_, request, QFileDialog::AcceptSave);
}

// An empty text confirmed with OK comes back as an empty string; only a cancelled box gives
// nullopt.
std::optional<QString> QtUserDialogs::askText(const QString& title, const QString& label, const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(owner_, title, label, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

void QtUserDialogs::closeProblemList() { delete problems_; }

// Returns with the window still open, so whatever onChosen refers to must last as long as that
// window. It receives the zero-based row, which equals the index in `entries`.
void QtUserDialogs::problemList(const QString& title, const QString& text, const QStringList& entries,
                                std::function<void(int entry)> onChosen) {
  closeProblemList();
  auto* window = new QDialog(owner_);
  problems_ = window;
  window->setObjectName(QStringLiteral("ProblemList"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(title);
  auto* layout = new QVBoxLayout(window);
  auto* label = new QLabel(text, window);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* list = new QListWidget(window);
  list->addItems(entries);
  layout->addWidget(list);
  auto* close = new QPushButton(QStringLiteral("Закрыть"), window);
  QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
  layout->addWidget(close, 0, Qt::AlignRight);
  QObject::connect(list, &QListWidget::itemActivated, window,
                   [list, onChosen](QListWidgetItem* item) { onChosen(list->row(item)); });
  window->resize(560, 320);
  // Beside the window, so that the cell a double-click selects stays in view.
  if (owner_ && owner_->screen())
    window->move(besideWindow(owner_->frameGeometry(), window->frameGeometry().size(),
                              owner_->screen()->availableGeometry()));
  window->show();
}

// The result of exec() is not needed: chosen() is set just before the dialog accepts and stays
// empty when it is closed otherwise.
std::optional<ScanPoint> QtUserDialogs::scanDialog(const QString& portName, const ScanRunner& run) {
  ScanDialog dialog(portName, run, owner_);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace ks
