// The real serial line and the port operations on a pseudo-terminal.

#include <gtest/gtest.h>

#include <filesystem>

#include <QEventLoop>
#include <QTimer>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "link/QtSerialLine.h"
#include "tests/link/LinkBytes.h"
#include "tests/link/PseudoTerminal.h"

namespace ks::test {
namespace {

using Clock = std::chrono::steady_clock;

// The read system calls this process has made so far (/proc/self/io), or
// nothing where the system does not count them.
std::optional<long long> readCallsSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return std::nullopt;
}

// Lets the event loop run, as the window's does while it waits for the operator.
void runEventLoop(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

long long millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

LineSettings registerSettings(int32_t baud) {
  LineSettings s = *lineSettingsFromText(deviceControlText(1, baud));
  s.dataTerminalReady = true;
  return s;
}

class RealLine : public testing::Test {
 protected:
  void SetUp() override {
    resetLinkState();
    ASSERT_TRUE(pty.valid());
    setenv("KS740_PORTS", pty.slavePath().c_str(), 1);
  }
  void TearDown() override {
    EcrClosePort(1);
    resetLinkState();
    unsetenv("KS740_PORTS");
  }
  // A line opened and configured as the link does it, DTR included.
  void openLine(QtSerialLine& line) {
    ASSERT_TRUE(line.open(pty.slavePath())) << line.errorText();
    ASSERT_TRUE(line.applySettings(registerSettings(115200))) << line.errorText();
    ASSERT_TRUE(line.applyReadTimeout(300));
  }

  PseudoTerminal pty;
};

TEST_F(RealLine, EveryByteValueCrossesUnchangedBothWays) {
  // Nothing may be taken for flow control (0x11, 0x13), mapped (CR, LF) or echoed.
  QtSerialLine line;
  openLine(line);
  Bytes all(256);
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint8_t(i);

  ASSERT_TRUE(line.write(all.data(), all.size()));
  EXPECT_EQ(pty.receive(all.size()), all);

  pty.send(all);
  Bytes received;
  uint8_t byte = 0;
  while (received.size() < all.size() && line.readByte(byte)) received.push_back(byte);
  EXPECT_EQ(received, all);
  EXPECT_EQ(pty.receive(1, 50), Bytes{}) << "the line echoed what it received";
}

TEST_F(RealLine, EachSpeedOfTheTableReachesTheLineWithN82) {
  for (int32_t baud : kSpeedTable) {
    ASSERT_EQ(EcrOpenPort(1, baud), 1) << baud << ": " << EcrLastErrorText();
    const SlaveSettings s = pty.slaveSettings();
    EXPECT_EQ(s.speed, unsigned(baud));
    EXPECT_TRUE(s.eightBits);
    EXPECT_TRUE(s.twoStopBits);
    EXPECT_FALSE(s.parity);
    EXPECT_FALSE(s.hardwareFlow);
    EXPECT_FALSE(s.softwareFlow);
    ASSERT_EQ(EcrClosePort(1), 1);
    // The release has left the port by the time the close returns.
    EXPECT_EQ(pty.receive(18, 0), plainRelease()) << baud;
  }
  EXPECT_EQ(EcrOpenPort(1, 2400), -2);
}

TEST_F(RealLine, ReadGivesUpAfterItsTimeOutAndTheLineStaysUsable) {
  QtSerialLine line;
  openLine(line);
  uint8_t byte = 0;
  const auto start = Clock::now();
  EXPECT_FALSE(line.readByte(byte));
  EXPECT_GE(millisecondsSince(start), 290);
  // The time-out must not stick to the port.
  pty.send({0x42});
  EXPECT_TRUE(line.readByte(byte));
  EXPECT_EQ(byte, 0x42);
}

// A hung-up device is gone: every call fails at once, not after a time-out
// of its own (ten calls of five tries would then freeze the window), and
// the line is lost from then on.
TEST_F(RealLine, HangUpLosesTheLineAndEveryCallFailsAtOnce) {
  QtSerialLine line;
  openLine(line);
  pty.hangUp();
  uint8_t byte = 0;
  EXPECT_FALSE(line.readByte(byte));
  EXPECT_TRUE(line.lost());
  EXPECT_FALSE(line.readByte(byte));
  const Bytes some = {1, 2, 3};
  EXPECT_FALSE(line.write(some.data(), some.size()));
  EXPECT_FALSE(line.drain());
  EXPECT_TRUE(line.close());
}

// The window's event loop runs while the port sits open and idle. A device
// that hangs up then must not leave the loop polling it: a few read calls,
// not thousands. The next link call fails at once with its usual code.
TEST_F(RealLine, IdlePortWhoseDeviceHangsUpIsNoLongerWatched) {
  if (!readCallsSoFar()) GTEST_SKIP() << "the system does not count read calls";
  ASSERT_EQ(EcrOpenPort(1, 19200), 1);
  runEventLoop(50);
  pty.hangUp();
  const long long before = *readCallsSoFar();
  runEventLoop(500);
  const long long reads = *readCallsSoFar() - before;
  EXPECT_LT(reads, 50) << "the event loop keeps reading a dead port";
  EXPECT_EQ(EcrDeviceLost(), 1);
  char buffer[100];
  EXPECT_EQ(EcrReadRecord(1, 9, 1, buffer, 0), -1);
  EXPECT_EQ(EcrClosePort(1), 1);
}

TEST_F(RealLine, SecondOpenOfTheSamePortIsRefused) {
  ASSERT_EQ(EcrOpenPort(1, 19200), 1);
  // Root passes the kernel's exclusive flag; the lock file stops everyone.
  QtSerialLine second;
  EXPECT_FALSE(second.open(pty.slavePath()));
  EXPECT_EQ(second.fault(), LineFault::Busy) << second.errorText();

  // The lock file names the process that holds the port: this one.
  EXPECT_EQ(EcrOpenPort(1, 19200), -3);
  EXPECT_EQ(EcrLastErrorText(), "Порт " + pty.slavePath() + " занят другой программой (процесс " +
                                    std::to_string(getpid()) + ")");
  // The first opening is still there to be closed, and then the port is free.
  EXPECT_EQ(EcrClosePort(1), 1);
  EXPECT_EQ(EcrOpenPort(1, 19200), 1);
}

// Named by a link (a /dev/serial/by-id name, a link of KS740_PORTS) or by a
// roundabout path, a busy port names its holder as under its own name.
TEST_F(RealLine, ABusyPortNamesItsHolderWhateverNameLeadsToIt) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ks740-link-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path link = folder / "ecr";
  std::filesystem::remove(link);
  std::filesystem::create_symlink(pty.slavePath(), link);
  ASSERT_EQ(EcrOpenPort(1, 19200), 1);
  const std::filesystem::path slave(pty.slavePath());
  for (const std::string name : {link.string(), (slave.parent_path() / ".." / "pts" / slave.filename()).string()}) {
    SCOPED_TRACE(name);
    setenv("KS740_PORTS", name.c_str(), 1);
    EXPECT_EQ(EcrOpenPort(1, 19200), -3);
    EXPECT_EQ(EcrLastErrorText(),
              "Порт " + name + " занят другой программой (процесс " + std::to_string(getpid()) + ")");
  }
  std::filesystem::remove_all(folder);
}

TEST_F(RealLine, MissingDeviceGivesMinus3WithTheSystemsText) {
  setenv("KS740_PORTS", "/dev/ks740-no-such-port", 1);
  EXPECT_EQ(EcrOpenPort(1, 9600), -3);
  EXPECT_EQ(EcrLastErrorText().rfind("Порт /dev/ks740-no-such-port: устройство не найдено (", 0), 0u)
      << EcrLastErrorText();
}

}  // namespace
}  // namespace ks::test
