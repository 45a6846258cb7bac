// The line-settings check on a real pseudo-terminal.

#include "sim/LineSettingsCheck.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

#include "sim/PseudoTerminal.h"

namespace ks {
namespace {

// Each case starts from the settings the register needs and spoils them in its own way. A baud of
// 0 leaves the speed unchecked. Otherwise the problem names the speed found, so asking for 9600 on
// a line at 19200 gives "19200 bit/s".
TEST(LineSettingsCheck, NamesEachWrongSetting) {
  struct Case {
    const char* name;
    std::function<void(termios&)> change;
    int baud;
    std::string problem;
  } cases[] = {
      {"register's settings", [](termios&) {}, 0, ""},
      {"register's settings and speed", [](termios&) {}, 19200, ""},
      {"1 stop bit", [](termios& t) { t.c_cflag &= ~CSTOPB; }, 0, "1 stop bit"},
      {"hardware flow control", [](termios& t) { t.c_cflag |= CRTSCTS; }, 0, "RTS/CTS flow control"},
      {"XON/XOFF out", [](termios& t) { t.c_iflag |= IXON; }, 0, "XON/XOFF flow control"},
      {"XON/XOFF in", [](termios& t) { t.c_iflag |= IXOFF; }, 0, "XON/XOFF flow control"},
      {"speed", [](termios&) {}, 9600, "19200 bit/s"},
      {"two at once", [](termios& t) { t.c_cflag &= ~CSTOPB; t.c_iflag |= IXON; }, 0, "1 stop bit, XON/XOFF flow control"},
  };
  for (const Case& c : cases) {
    // A new terminal for each case, so that no change carries over to the next.
    PseudoTerminal pty;
    termios settings{};
    ::tcgetattr(pty.slave(), &settings);
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, B19200);
    // cfmakeraw() does not set the second stop bit, so it is added here, before the case makes its
    // change.
    settings.c_cflag |= CSTOPB;
    c.change(settings);
    ASSERT_EQ(::tcsetattr(pty.slave(), TCSANOW, &settings), 0);
    EXPECT_EQ(lineSettingsProblem(pty.slave(), c.baud), c.problem) << c.name;
  }
}

TEST(LineSettingsCheck, AFreshTerminalIsNotSetUpForTheRegister) {
  PseudoTerminal pty;
  // The speed is not checked, so the missing second stop bit is the only complaint.
  EXPECT_EQ(lineSettingsProblem(pty.slave(), 0), "1 stop bit");
}

}  // namespace
}  // namespace ks
