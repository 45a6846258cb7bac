#pragma once
// "Поиск ЭККА на линии": the scan of one port, run when the dialog opens.
// It lists each register the moment it answers (speed and number), shows
// which speed and number are being tried, and ends with what was found.
// "Стоп" ends the scan after the current number (the line is released);
// "Подключить" (or a double-click on a line) takes the chosen register,
// stopping the scan first when it still runs; "Закрыть" or Escape stop it
// and close. The scan runs in the window's thread and lets the dialog handle
// its clicks between two numbers.

#include <QDialog>
#include <map>
#include <optional>
#include <vector>

#include "link/Scan.h"
#include "ui/UserDialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace ks {

class ScanDialog : public QDialog, private ScanListener {
  Q_OBJECT

 public:
  // `portName` as the panel shows it ("COM1 (/dev/ttyUSB0)").
  ScanDialog(const QString& portName, ScanRunner run, QWidget* parent = nullptr);

  // Runs the scan (the dialog calls it once it is shown); returns when the
  // scan has ended, with the outcome on show.
  void runScan();
  // The register taken with "Подключить", once the dialog has been accepted.
  std::optional<ScanPoint> chosen() const { return chosen_; }
  bool running() const { return running_; }

  QTreeWidget* foundList() const { return list_; }
  QLabel* progressLabel() const { return progressLabel_; }
  QLabel* noiseLabel() const { return noiseLabel_; }
  QPushButton* stopButton() const { return stop_; }
  QPushButton* connectButton() const { return connect_; }

 public slots:
  void stopClick();
  void connectClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool trying(const ScanProgress& progress) override;
  void found(const ScanPoint& point) override;
  void noise(const ScanPoint& point, bool secondTry) override;
  void showOutcome(int32_t code, const ScanResult& result);
  std::optional<ScanPoint> selectedPoint() const;

  ScanRunner run_;
  QTreeWidget* list_;
  QLabel* progressLabel_;
  QLabel* noiseLabel_;
  QProgressBar* bar_;
  QPushButton *stop_, *connect_, *close_;
  bool started_ = false;
  bool running_ = false;
  bool stopRequested_ = false;
  // What was asked while the scan ran, done once it has ended.
  enum class Then { Nothing, Connect, Close };
  Then then_ = Then::Nothing;
  std::optional<ScanPoint> chosen_;
  void showNoise();
  std::map<int32_t, std::vector<int>> noise_;  // speed: the numbers noisy on both tries
};

}  // namespace ks
