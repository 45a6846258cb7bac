#include "sim/LineSettingsCheck.h"

// The kernel's termios2 gives the speed of any line in bit/s, including the
// speeds that have no B-constant (14400, 28800, 56000); it cannot share a
// translation unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace ks {

std::string lineSettingsProblem(int fd, int baud) {
  struct termios2 settings {};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return "line settings unreadable";
  std::string problem;
  auto add = [&](const std::string& what) { problem += (problem.empty() ? "" : ", ") + what; };
  if ((settings.c_cflag & CSIZE) != CS8) add("not 8 data bits");
  if (settings.c_cflag & PARENB) add("parity");
  if (!(settings.c_cflag & CSTOPB)) add("1 stop bit");
  if (settings.c_cflag & CRTSCTS) add("RTS/CTS flow control");
  if (settings.c_iflag & (IXON | IXOFF)) add("XON/XOFF flow control");
  if (baud > 0 && settings.c_ospeed != unsigned(baud)) add(std::to_string(settings.c_ospeed) + " bit/s");
  return problem;
}

}  // namespace ks
