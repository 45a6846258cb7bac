#include "ui/Unit1.h"

#include <QAction>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "link/Ecr.h"
#include "transfer/TransferMessages.h"
#include "ui/GridEditor.h"
#include "ui/GuardedHandler.h"
#include "ui/InputGate.h"
#include "ui/LayoutRule.h"
#include "ui/ParameterPage.h"
#include "ui/QtUserDialogs.h"
#include "ui/StringGrid.h"
#include "ui/Unit3.h"
#include "ui/WindowFont.h"

namespace ks {
namespace {

// How long the window waits between two looks at its messages while the
// line is silent.
constexpr std::chrono::milliseconds kWaitSlice{50};
// The caption of the transfers' boxes.
const QString kTransferCaption = QStringLiteral("KS740Cfg");

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), dialogs_(std::make_unique<QtUserDialogs>(this)) {
  setObjectName(QStringLiteral("Form1"));
  // A window with a caption that can be minimised and maximised, but has no
  // close box: it is closed with its Close button (or the desktop's close,
  // which asks the same questions). It stays a normal top-level window so
  // that it keeps its place in the task bar.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  setWindowTitle(QStringLiteral("Программирование Norvik KS-740R"));
  setFont(windowFont());
  buildControls();
  gridEditor_ = new GridEditor(workspace_, grids_, [this]() -> UserDialogs& { return *dialogs_; }, this);
  connectHandlers();
  connectKeys();
  workspace_.onChanged = [this](int page, int record) { workspaceChanged(page, record); };
  workspace_.onChangedStateChanged = [this](int page) { showChangedMark(page); };
  EcrWhileWaiting([this] { waitOnLine(); });
  watchLine();

  int width = kDesignedClientWidth + kFrameAllowanceWidth;
  int height = kDesignedClientHeight + kFrameAllowanceHeight;
  FormCanResize(width, height);
  // The designed size is the smallest; larger, the notebook takes the room.
  setMinimumSize(kDesignedClientWidth, kDesignedClientHeight);
  resize(width - kFrameAllowanceWidth, height - kFrameAllowanceHeight);
  if (QScreen* screen = this->screen()) {
    QRect frame(0, 0, width, height);
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

TForm1::~TForm1() {
  EcrWhileWaiting(nullptr);
  EcrWhenLost(nullptr);
  workspace_.onChanged = nullptr;
  workspace_.onChangedStateChanged = nullptr;
  // The grids and boxes refer to the workspace, which goes before the
  // window's children would.
  delete PageControl1;
}

void TForm1::setDialogs(std::unique_ptr<UserDialogs> dialogs) { dialogs_ = std::move(dialogs); }

StringGrid* TForm1::grid(int page) const { return isGridPage(page) ? grids_[size_t(page)] : nullptr; }

ParameterPage* TForm1::parameterPage(int page) const {
  return isParameterPage(page) ? parameterPages_[size_t(page - kFirstParameterPage)] : nullptr;
}

int TForm1::topRow(int page) const { return grid(page) ? grid(page)->topRow() : 0; }

void TForm1::connectHandlers() {
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { guarded(this, &TForm1::PageControl1Change); });
  const std::pair<QPushButton*, void (TForm1::*)()> handlers[] = {
      {Button1, &TForm1::Button1Click}, {Button2, &TForm1::Button2Click}, {Button3, &TForm1::Button3Click},
      {Button4, &TForm1::Button4Click}, {Button5, &TForm1::Button5Click}, {Button6, &TForm1::Button6Click},
      {Button8, &TForm1::Button8Click}, {Button9, &TForm1::Button9Click}, {Button10, &TForm1::Button10Click},
  };
  for (const auto& [button, handler] : handlers)
    connect(button, &QPushButton::clicked, this, [this, handler = handler] { guarded(this, handler); });
  connect(ScanAction, &QAction::triggered, this, [this] { guarded(this, &TForm1::scanLine); });
  // After a transfer or a dialog the keys work on the page again (a button
  // disabled by a transfer would pass the focus to the next one, About).
  for (QPushButton* button : {Button2, Button3, Button4, Button8, Button9, Button10})
    connect(button, &QPushButton::clicked, this, &TForm1::focusActivePage);
  // A refused cell: the reason, then its editor again with what was typed.
  for (StringGrid* grid : grids_)
    connect(
        &grid->gridModel(), &TableGridModel::editRefused, this,
        [this, grid](const QString& reason) {
          refuseEdit(reason);
          grid->reopenRefusedEdit();
        },
        Qt::QueuedConnection);
  for (ParameterPage* page : parameterPages_)
    connect(page, &ParameterPage::editRefused, this, &TForm1::refuseEdit, Qt::QueuedConnection);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this,
          [this](int item) { ComboBox1->setToolTip(ComboBox1->itemData(item, Qt::ToolTipRole).toString()); });
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) {
    guarded(this, &TForm1::FormActivate);
    // After the activation, so that a notice box does not come inside it.
    QTimer::singleShot(0, this, [this] { guarded(this, &TForm1::checkFilesOnDisk); });
  }
  return handled;
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  int width = event->size().width() + kFrameAllowanceWidth;
  int height = event->size().height() + kFrameAllowanceHeight;
  FormCanResize(width, height);
}

bool TForm1::FormCanResize(int& newWidth, int& newHeight) {
  const WindowLayout layout = layoutForSize(newWidth, newHeight);
  newWidth = layout.width;
  newHeight = layout.height;
  PageControl1->resize(layout.notebookWidth, layout.notebookHeight);
  for (size_t page = 0; page < grids_.size(); ++page) {
    grids_[page]->resize(layout.gridWidths[page], layout.gridHeight);
    grids_[page]->setColumnWidths(layout.columnWidths[page]);
  }
  Label5->setGeometry(Label5->x(), layout.fileLabelTop, layout.fileLabelWidth, Label5->height());
  const auto setTop = [](QWidget* control, int top) { control->move(control->x(), top); };
  setTop(GroupBox2, layout.codingGroupTop);
  setTop(GroupBox1, layout.groupBox1Top);
  setTop(ProgressBar1, layout.progressBarTop);
  for (QWidget* control : {static_cast<QWidget*>(Button6), static_cast<QWidget*>(Edit1)})
    setTop(control, layout.stopRowTop);
  for (QWidget* control : {Button9, Button4, Button8}) setTop(control, layout.transferRowTop);
  for (QWidget* control : {Button3, Button2, Button10, Button1}) setTop(control, layout.bottomRowTop);
  // Level with Stop.
  setTop(OnlyChangedBox, layout.stopRowTop + (Button6->height() - OnlyChangedBox->height()) / 2);
  return true;
}

void TForm1::FormActivate() {
  if (activated_) return;
  activated_ = true;
  ComboBox1->setCurrentIndex(0);
  ComboBox2->setCurrentIndex(3);
  ComboBox3->setCurrentIndex(0);
  for (StringGrid* grid : grids_) grid->showLabels();
}

void TForm1::PageControl1Change() {
  if (PageControl1->currentIndex() != kArticlesPage) {
    GroupBox2->setEnabled(false);
    CheckBox1->setChecked(false);
  } else {
    GroupBox2->setEnabled(true);
  }
  // Only a grid write can leave records out; a parameter page is one record.
  OnlyChangedBox->setEnabled(isGridPage(PageControl1->currentIndex()));
  // A transfer keeps the files locked, whatever switched the page.
  Button2->setEnabled(!transferRunning_);
  Button3->setEnabled(!transferRunning_);
  showFileLabel();
}

void TForm1::showFileLabel() {
  const int page = activePage();
  const QString path = QString::fromStdString(workspace_.loadedFileLabel(page));
  // The page's tab shows a "*" while the page differs from what was last
  // kept; when what was kept (a write, a read) is not what the file holds,
  // or someone else changed the file, the label says so.
  QString sign;
  if (pageFiles_.changedOnDisk(page))
    sign = QStringLiteral("  — файл изменён на диске");
  else if (pageFiles_.replacedByAnother(page))
    sign = QStringLiteral("  — файл заменён таблицей другой страницы");
  else if (!workspace_.isChanged(page) && pageFiles_.fileDiffers(page, workspace_.table(page)))
    sign = QStringLiteral("  — файл старше таблицы");
  Label5->setText(path + sign);
  // A long path is cut at the label's end; the whole of it is the hint.
  Label5->setToolTip(path.trimmed() + sign);
}

void TForm1::Button1Click() { close(); }

void TForm1::Button10Click() { dialogs_->aboutWindow(); }

void TForm1::workspaceChanged(int page, int record) {
  if (StringGrid* g = grid(page)) g->gridModel().recordChanged(record);
  if (ParameterPage* p = parameterPage(page)) p->refresh();
}

void TForm1::refuseEdit(const QString& reason) {
  dialogs_->messageBox(reason, kTransferCaption, DialogIcon::Warning, DialogButtons::Ok);
}

void TForm1::reportError(const QString& text) {
  dialogs_->messageBox(text, kTransferCaption, DialogIcon::Error, DialogButtons::Ok);
}

// While the link waits for the register (a record's tries, the probe's
// seconds, the pause after Stop) the window keeps painting. During a transfer
// Stop, Disconnect and Close are heard there too: their flag ends the
// record's tries after the current one. Other input would run handlers in
// the middle of an exchange, so it is dropped; outside a transfer (the
// probe) input waits until the link is done.
void TForm1::waitOnLine() {
  waitingOnLine_ = true;
  if (transferRunning_) {
    const InputGate gate{Button6, Button5, Button1};
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  } else {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
  }
  waitingOnLine_ = false;
}

// The clear's pause between two tries at a record: the window goes on as
// during the link's own waits, and a Stop ends the pause.
void TForm1::pauseOnLine(std::chrono::milliseconds pause) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + pause;
  for (Clock::time_point now = Clock::now(); now < end && !abortRequested; now = Clock::now()) {
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kWaitSlice));
    waitOnLine();
  }
}

// The transfers' front end.

void TForm1::processPendingMessages() {
  QCoreApplication::processEvents();
  if (std::exchange(stopPending_, false)) EcrStop();
}

void TForm1::repaint() { QWidget::repaint(); }

void TForm1::showMessage(MessageKind kind, const std::string& text) {
  const QString caption = kind == MessageKind::Captioned ? kTransferCaption : QString();
  dialogs_->messageBox(QString::fromStdString(text), caption, DialogIcon::None, DialogButtons::Ok);
}

bool TForm1::confirm(const std::string& text) {
  return dialogs_->messageBox(QString::fromStdString(text), kTransferCaption, DialogIcon::Warning,
                              DialogButtons::YesNo) == DialogAnswer::Yes;
}

bool TForm1::confirmWithNoDefault(const std::string& text) {
  return dialogs_->messageBox(QString::fromStdString(text), kTransferCaption, DialogIcon::Warning,
                              DialogButtons::NoYes) == DialogAnswer::Yes;
}

// The record's tries show on the progress bar, which has room for the text.
void TForm1::showRetry(const RecordFailure& failure, int attempt) {
  ProgressBar1->setFormat(QString::fromStdString(messages::retryProgress(failure, attempt)));
  ProgressBar1->setTextVisible(true);
}

void TForm1::clearRetry() {
  if (!ProgressBar1->isTextVisible()) return;
  ProgressBar1->setTextVisible(false);
  ProgressBar1->resetFormat();
}

void TForm1::showErrorDialog(const RecordFailure& failure) {
  // "Завершить операцию" lets the articles grid be edited again; it is not
  // repainted for that.
  const QString cause = QString::fromStdString(messages::recordFailure(failure));
  const ErrorDialogKind kind =
      failure.cause == FailureCause::PortGone ? ErrorDialogKind::PortGone : ErrorDialogKind::RecordFailed;
  if (raiseErrorFlag(dialogs_->errorDialog(cause, kind), *this)) StringGrid1->setEditable(true);
}

QWidget* TForm1::control(TransferControl control) const {
  switch (control) {
    case TransferControl::Stop: return Button6;
    case TransferControl::Read: return Button9;
    case TransferControl::Write: return Button4;
    case TransferControl::Clear: return Button8;
    case TransferControl::Save: return Button2;
    case TransferControl::Open: return Button3;
    case TransferControl::Close: return Button1;
    case TransferControl::About: return Button10;
    case TransferControl::PageControl: return PageControl1;
  }
  return nullptr;
}

void TForm1::setControlEnabled(TransferControl which, bool enabled) {
  if (QWidget* c = control(which)) c->setEnabled(enabled);
}

void TForm1::setCounterText(const std::string& text) { Edit1->setText(QString::fromStdString(text)); }

void TForm1::setProgressMaximum(int maximum) {
  // An empty range would turn the bar into Qt's busy indicator; a range of one
  // shows the same empty or full bar.
  ProgressBar1->setRange(0, std::max(maximum, 1));
}

void TForm1::setProgressPosition(int position) {
  // A position beyond the range shows a full bar (Qt would ignore it).
  ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
  if (ProgressBar1->value() == ProgressBar1->minimum()) stopBarAnimation();
}

void TForm1::advanceProgress() { setProgressPosition(ProgressBar1->value() + 1); }

void TForm1::setGridEditable(int page, bool editable) {
  if (StringGrid* g = grid(page)) g->setEditable(editable);
}

void TForm1::setTopRow(int page, int row) {
  if (StringGrid* g = grid(page)) g->setTopRow(row);
}

int TForm1::activePage() const { return PageControl1->currentIndex(); }

bool TForm1::onlyChangedRecords() const { return OnlyChangedBox->isEnabled() && OnlyChangedBox->isChecked(); }

CodingIntervalInput TForm1::codingInterval() const {
  return {CheckBox1->isChecked(), Edit2->text().toStdString(), Edit3->text().toStdString(),
          Edit4->text().toStdString()};
}

}  // namespace ks
