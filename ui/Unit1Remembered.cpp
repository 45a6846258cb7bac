// The remembered copy of the connected register (transfer/RememberedCopy.h),
// the one ks740ctl keeps too: "Только изменённые записи" compares with it,
// whether the register was last read or written here, by ks740ctl, or
// before the window was last closed.

#include "link/Ecr.h"
#include "link/PortList.h"
#include "ui/Unit1.h"

namespace ks {

void TForm1::takeRememberedCopy(int ecr) {
  // The device the connection was made on, as the journal names it.
  std::string device = EcrPortDevice();
  if (device.empty()) device = portDevice(panelPort());
  remembered_ = RememberedCopy(rememberedCopyFolder(device, ecr));
  // A damaged file counts as nothing remembered: its rows are then "not
  // read", which a write of only the changed records leaves alone.
  for (int page = 0; page < kFirstParameterPage; ++page) remembered_.load(page);
}

bool TForm1::forgetRememberedPage(int page) {
  const std::string problem = remembered_.forgetOnDisk(page);
  if (problem.empty()) return true;
  dialogs_->messageBox(QStringLiteral("Запомненная копия кассы не может быть удалена, поэтому ничего не "
                                      "отправлено:\n") +
                           QString::fromStdString(problem),
                       QStringLiteral("Ошибка"), DialogIcon::Error, DialogButtons::Ok);
  return false;
}

void TForm1::saveRememberedPage(int page, bool cleared) {
  const std::string problem = remembered_.endTransfer(page, cleared);
  if (problem.empty()) return;
  dialogs_->messageBox(QStringLiteral("Запомненная копия кассы не сохранена:\n") + QString::fromStdString(problem),
                       QStringLiteral("Предупреждение"), DialogIcon::Warning, DialogButtons::Ok);
}

}  // namespace ks
