/*
 * Runs a port scan inside a dialog and hands back the register the operator picks. Showing the
 * dialog queues runScan, which calls the given runner with the dialog as listener; reports come
 * back through trying, found and noise. Since trying also processes pending events, button clicks
 * arrive in the middle of the scan. They then only set stopRequested_ and then_, and runScan
 * carries out the wish once the runner has returned.
 */
#include "ui/ScanDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "link/Ecr.h"
#include "link/RegisterList.h"

namespace ks {

namespace {

// The list items carry speed and number as integers under these roles, so selectedPoint need not
// parse the shown text.
constexpr int kSpeedRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

QString pointText(const ScanPoint& point) {
  return QStringLiteral("скорость %1, номер %2").arg(point.baud).arg(point.number);
}

}  // namespace

ScanDialog::ScanDialog(const QString& portName, ScanRunner run, QWidget* parent)
    : QDialog(parent), run_(std::move(run)) {
  setObjectName(QStringLiteral("ScanDialog"));
  setWindowTitle(QStringLiteral("Поиск ЭККА на линии"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Порт %1: кассы, ответившие на опрос").arg(portName), this);
  heading->setWordWrap(true);
  layout->addWidget(heading);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ScanList"));
  list_->setHeaderLabels({QStringLiteral("Скорость"), QStringLiteral("Номер ЭККА")});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(list_);

  progressLabel_ = new QLabel(this);
  progressLabel_->setWordWrap(true);
  layout->addWidget(progressLabel_);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  layout->addWidget(bar_);
  noiseLabel_ = new QLabel(this);
  noiseLabel_->setWordWrap(true);
  noiseLabel_->hide();
  layout->addWidget(noiseLabel_);

  auto* buttons = new QHBoxLayout;
  stop_ = new QPushButton(QStringLiteral("Стоп"), this);
  connect_ = new QPushButton(QStringLiteral("Подключить"), this);
  close_ = new QPushButton(QStringLiteral("Закрыть"), this);
  connect_->setEnabled(false);
  connect_->setDefault(true);
  buttons->addWidget(stop_);
  buttons->addStretch();
  buttons->addWidget(connect_);
  buttons->addWidget(close_);
  layout->addLayout(buttons);

  QObject::connect(stop_, &QPushButton::clicked, this, &ScanDialog::stopClick);
  QObject::connect(connect_, &QPushButton::clicked, this, &ScanDialog::connectClick);
  QObject::connect(close_, &QPushButton::clicked, this, &ScanDialog::reject);
  QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, &ScanDialog::connectClick);
  QObject::connect(list_, &QTreeWidget::currentItemChanged, this,
                   [this] { connect_->setEnabled(list_->currentItem() != nullptr); });
  resize(360, 320);
}

void ScanDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once the dialog is on screen and its own loop runs, not inside show().
  if (!started_) QTimer::singleShot(0, this, &ScanDialog::runScan);
}

// A dialog shown twice before the timer fires queues two calls, so started_ is checked here as
// well; one dialog scans once.
void ScanDialog::runScan() {
  if (started_) return;
  started_ = true;
  running_ = true;
  ScanResult result;
  const int32_t code = run_(*this, result);
  // Must be cleared before the wishes below: connectClick would otherwise ask for another stop
  // instead of accepting.
  running_ = false;
  showOutcome(code, result);
  if (then_ == Then::Connect) connectClick();
  if (then_ == Then::Close) QDialog::reject();
}

bool ScanDialog::trying(const ScanProgress& progress) {
  progressLabel_->setText(QStringLiteral("Опрос: %1%2")
                              .arg(pointText(progress.point))
                              .arg(progress.secondTry ? QStringLiteral(" (повторно)") : QString()));
  bar_->setRange(0, progress.total);
  bar_->setValue(std::min(progress.done, progress.total));
  // The operator's clicks come in here, between two numbers.
  QCoreApplication::processEvents();
  // Read after the events, so a click just handled already counts in this answer; false asks the
  // runner to stop.
  return !stopRequested_;
}

// The tree takes ownership of the item. The first register found becomes current, which also
// enables the connect button; later ones leave an existing selection alone.
void ScanDialog::found(const ScanPoint& point) {
  auto* item = new QTreeWidgetItem(QStringList{QString::number(point.baud), QString::number(point.number)});
  item->setData(0, kSpeedRole, point.baud);
  item->setData(0, kNumberRole, point.number);
  list_->addTopLevelItem(item);
  if (!list_->currentItem()) list_->setCurrentItem(item);
}

// The numbers are shown per speed in the form --ecr takes ("1-60, 75"): a
// line full of noise must not grow the dialog past the screen.
void ScanDialog::noise(const ScanPoint& point, bool secondTry) {
  // A noisy first try is not listed yet, as the second may still bring an answer.
  if (!secondTry) return;
  noise_[point.baud].push_back(point.number);
  showNoise();
}

void ScanDialog::showNoise() {
  QStringList speeds;
  for (const auto& [baud, numbers] : noise_)
    speeds << QStringLiteral("%1 бит/с: %2").arg(baud).arg(QString::fromStdString(registerListText(numbers)));
  noiseLabel_->setText(QStringLiteral("Помехи на линии, полного ответа нет (касса на другой скорости, две кассы с "
                                      "одним номером или плохой кабель): ") +
                       speeds.join(QStringLiteral("; ")));
  noiseLabel_->show();
}

void ScanDialog::showOutcome(int32_t code, const ScanResult& result) {
  stop_->setEnabled(false);
  if (code < 0) {
    // A line lost once the polls had begun cuts the scan short; what it
    // found until then stays listed.
    const QString cut = result.tries > 0 ? QStringLiteral("Поиск прерван: ") : QStringLiteral("Поиск не выполнен: ");
    progressLabel_->setText(cut + QString::fromStdString(EcrLastErrorText()));
    return;
  }
  const QString found = result.found.empty() ? QStringLiteral("кассы не найдены")
                                             : QStringLiteral("найдено касс: %1").arg(result.found.size());
  progressLabel_->setText((result.stopped ? QStringLiteral("Поиск остановлен, ") : QStringLiteral("Поиск завершён, ")) +
                          found);
  // A scan stopped before a speed's second tries still tells the noise its
  // first tries heard.
  for (const ScanPoint& point : result.noise) {
    // Merges without repeats and keeps the numbers ascending: with {3} held, noise at 3 and 1
    // gives {1, 3}.
    std::vector<int>& numbers = noise_[point.baud];
    if (std::find(numbers.begin(), numbers.end(), point.number) == numbers.end()) numbers.push_back(point.number);
    std::sort(numbers.begin(), numbers.end());
  }
  if (!noise_.empty()) showNoise();
  // A stopped scan keeps its bar position, showing how far it got.
  if (!result.stopped) bar_->setValue(bar_->maximum());
}

std::optional<ScanPoint> ScanDialog::selectedPoint() const {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item) return std::nullopt;
  return ScanPoint{item->data(0, kSpeedRole).toInt(), item->data(0, kNumberRole).toInt()};
}

// Only raises a flag; the scan goes on until trying reports it to the runner. Connect and close
// still work after it and set then_.
void ScanDialog::stopClick() {
  stopRequested_ = true;
  stop_->setEnabled(false);
}

// During a scan the wish is only noted, since the runner is still on the call stack and must
// return first. runScan then calls this again and the row current at that moment is taken. Without
// a current row nothing happens.
void ScanDialog::connectClick() {
  const auto point = selectedPoint();
  if (!point) return;
  if (running_) {
    then_ = Then::Connect;
    stopClick();
    return;
  }
  // Set before accept(), so that an accepted dialog has its register ready for chosen().
  chosen_ = point;
  accept();
}

// Escape and the title bar's close box arrive here too, as Qt routes both through reject(). During
// a scan the dialog stays open until the runner has returned; of several connect and close clicks
// the last one counts.
void ScanDialog::reject() {
  if (running_) {
    then_ = Then::Close;
    stopClick();
    return;
  }
  QDialog::reject();
}

}  // namespace ks
