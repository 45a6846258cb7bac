#include "ui/QtUserDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QRegularExpression>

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
    case DialogButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case DialogButtons::SaveDiscardCancel: return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case DialogButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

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
  if (buttons == DialogButtons::YesNo) return DialogAnswer::No;
  if (buttons == DialogButtons::OkCancel || buttons == DialogButtons::SaveDiscardCancel) return DialogAnswer::Cancel;
  return DialogAnswer::Ok;
}

QStringList withBothCases(const QStringList& patterns) {
  QStringList all;
  for (const QString& pattern : patterns) {
    const QString one = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    for (const QString& variant : {one, one.toLower(), one.toUpper()})
      if (!all.contains(variant)) all.append(variant);
  }
  return all;
}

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
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1).toLower() : request.defaultExtension);
  });
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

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
    filters.append(QStringLiteral("%1 (%2)").arg(description, withBothCases(patterns).join(u' ')));
  }
  return filters;
}

QtUserDialogs::QtUserDialogs(QWidget* owner, TForm2* about, TForm3* error)
    : owner_(owner), about_(about), error_(error) {}

DialogAnswer QtUserDialogs::messageBox(const QString& text, const QString& caption, DialogIcon icon,
                                       DialogButtons buttons) {
  QMessageBox box(qtIcon(icon), caption.isEmpty() ? kPlainCaption : caption, text, qtButtons(buttons), owner_);
  return answerOf(box.exec(), buttons);
}

ErrorDialogChoice QtUserDialogs::errorDialog(const QString& cause) {
  if (!error_) error_ = new TForm3(owner_);
  return error_->ask(cause);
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

std::optional<QString> QtUserDialogs::askText(const QString& title, const QString& label, const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(owner_, title, label, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

void QtUserDialogs::problemList(const QString& title, const QString& text, const QStringList& entries,
                                std::function<void(int entry)> onChosen) {
  delete problems_;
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
  window->show();
}

std::optional<ScanPoint> QtUserDialogs::scanDialog(const QString& portName, const ScanRunner& run) {
  ScanDialog dialog(portName, run, owner_);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace ks
