// Opening and closing the port on a scripted line: argument checks, the
// settings asked for, failures and what each leaves behind.

#include <gtest/gtest.h>

#include <QtGlobal>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "link/PortList.h"
#include "tests/link/ScriptedLinkTest.h"

namespace ks::test {
namespace {

using Port = ScriptedLinkTest;

TEST_F(Port, OpensTheMappedDeviceWithTheRegistersSettings) {
  ASSERT_EQ(EcrOpenPort(2, 57600), 1);
  EXPECT_EQ(peer->opened, std::vector<std::string>{"/dev/fake2"});
  EXPECT_EQ(peer->applied.baud, 57600);
  EXPECT_EQ(peer->applied.parity, Parity::None);
  EXPECT_EQ(peer->applied.dataBits, 8);
  EXPECT_EQ(peer->applied.stopBits, 2);
  EXPECT_TRUE(peer->applied.dataTerminalReady);
  EXPECT_EQ(peer->readTimeoutMs, 300);
  EXPECT_TRUE(peer->trace.empty()) << "opening puts nothing on the line";
  EXPECT_EQ(linkState().portNumber, 2);
  EXPECT_EQ(linkState().openFlag, 1);
}

TEST_F(Port, RefusesPortNumbersAndSpeedsOutsideItsTables) {
  for (const auto& [port, baud, result] :
       {std::tuple{0, 9600, -1}, {10, 9600, -1}, {-1, 9600, -1}, {1, 2400, -2}, {1, 0, -2}, {1, 115201, -2},
        {1, 230400, -2}, {0, 2400, -1}}) {
    EXPECT_EQ(EcrOpenPort(port, baud), result) << "COM" << port << " at " << baud;
  }
  EXPECT_TRUE(peer->opened.empty());
  EXPECT_EQ(linkState().openFlag, -1);
}

TEST_F(Port, PortWithoutADeviceGivesMinus3NamingIt) {
  EXPECT_EQ(EcrOpenPort(3, 9600), -3);
  EXPECT_TRUE(peer->opened.empty());
  EXPECT_NE(EcrLastErrorText().find("COM3"), std::string::npos) << EcrLastErrorText();
}

// The operator reads why in Russian, with the device and the system's text.
TEST_F(Port, OpenRefusedBySystemGivesMinus3AndSaysWhyInTheOperatorsLanguage) {
  const std::pair<LineFault, std::string> cases[] = {
      {LineFault::Busy, "Порт /dev/fake1 занят другой программой (Permission error while locking the device)"},
      {LineFault::NoSuchDevice, "Порт /dev/fake1: устройство не найдено (Permission error while locking the device)"},
      {LineFault::Other, "Порт /dev/fake1: ошибка порта (Permission error while locking the device)"},
  };
  peer->failOpen = true;
  for (const auto& [fault, text] : cases) {
    peer->openFault = fault;
    EXPECT_EQ(EcrOpenPort(1, 9600), -3);
    EXPECT_EQ(EcrLastErrorText(), text);
    EXPECT_EQ(linkState().openFlag, -1);
    EXPECT_EQ(linkState().portNumber, -1);
  }
}

TEST_F(Port, SettingsThatCannotBeAppliedCloseThePortAgain) {
  for (bool* failure : {&peer->failSettings, &peer->failTimeout}) {
    *failure = true;
    peer->lineClosed = false;
    EXPECT_EQ(EcrOpenPort(1, 19200), -5);
    EXPECT_TRUE(peer->lineClosed) << "a half-opened port stays locked against the next attempt";
    EXPECT_EQ(EcrLastErrorText(), "Порт /dev/fake1: ошибка порта (Invalid argument)");
    EXPECT_EQ(linkState().openFlag, -1);
    EXPECT_FALSE(linkState().handle);
    *failure = false;
  }
  EXPECT_EQ(EcrOpenPort(1, 19200), 1);
}

TEST_F(Port, CloseReleasesDrainsThenClosesAndOnlyOnce) {
  openPort();
  EXPECT_EQ(EcrClosePort(1), 1);
  const LineTrace expected = TraceBuilder().sent({plainRelease()}).drained().closed();
  EXPECT_EQ(trace(), expected);
  EXPECT_EQ(linkState().portNumber, -1);
  EXPECT_EQ(linkState().openFlag, -1);

  peer->trace.clear();
  EXPECT_EQ(EcrClosePort(1), -1);
  EXPECT_TRUE(trace().empty());
}

TEST_F(Port, ClosingAnotherNumberLeavesTheOpenPortUsable) {
  openPort();
  EXPECT_EQ(EcrClosePort(2), -1);
  EXPECT_EQ(EcrClosePort(-1), -1);
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(EcrStop(), 1);
  EXPECT_EQ(EcrClosePort(1), 1);
}

TEST_F(Port, CloseWithNothingOpenIsHarmless) {
  for (int port : {1, 9, -1, 0}) EXPECT_EQ(EcrClosePort(port), -1);
  EXPECT_TRUE(trace().empty());
}

TEST_F(Port, CloseFailureByTheSystemGivesMinus1AndLeavesItClosed) {
  openPort();
  peer->failClose = true;
  EXPECT_EQ(EcrClosePort(1), -1);
  EXPECT_EQ(linkState().portNumber, -1);
  EXPECT_EQ(EcrStop(), -1);
}

TEST_F(Port, DeviceAddressOutlivesCloseAndReopen) {
  openPort();
  EXPECT_EQ(EcrProbe(42), -3);
  ASSERT_EQ(EcrClosePort(1), 1);
  openPort();
  EXPECT_EQ(EcrSync(), -1);
  const Bytes sent = peer->sentBytes();
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 24), handshake("42"));
}

// A connection looks COMn up once. After the adapter of COM1 is pulled the
// list moves up (COM1 is the other adapter now); a reopen must still open
// the first one, or records would go to another device.
TEST_F(Port, ReopenOpensTheSameDeviceWhateverTheListSaysNow) {
  setPortListSource([] { return std::vector<std::string>{"/dev/serial/by-id/usb-A", "/dev/serial/by-id/usb-B"}; });
  ASSERT_EQ(EcrOpenPort(1, 9600), 1);
  setPortListSource([] { return std::vector<std::string>{"/dev/serial/by-id/usb-B"}; });
  peer->trace.clear();

  EXPECT_EQ(EcrReopenPort(), 1);
  EXPECT_EQ(trace(), LineTrace(TraceBuilder().sent({plainRelease()}).drained().closed()));
  peer->failOpen = true;
  peer->openFault = LineFault::NoSuchDevice;
  EXPECT_EQ(EcrReopenPort(), -3);
  EXPECT_NE(EcrLastErrorText().find("/dev/serial/by-id/usb-A"), std::string::npos) << EcrLastErrorText();
  peer->failOpen = false;
  EXPECT_EQ(EcrReopenPort(), 1);  // the adapter is back
  EXPECT_EQ(peer->opened, std::vector<std::string>(4, "/dev/serial/by-id/usb-A"));
  EXPECT_EQ(linkState().portNumber, 1);
  EXPECT_EQ(peer->applied.baud, 9600);
}

TEST_F(Port, ReopenWithNothingOpenedYetIsRefused) { EXPECT_EQ(EcrReopenPort(), -1); }

// A device that is gone fails every exchange at once: one record call reads
// nothing five times (the handshake's tries) and sends nothing, instead of
// waiting out 300 ms at each of them.
TEST_F(Port, ALostLineFailsEveryExchangeAtOnce) {
  openPort();
  EXPECT_EQ(EcrDeviceLost(), 0);
  peer->hungUp = true;
  char buffer[100];
  EXPECT_EQ(EcrReadRecord(1, 3, 1, buffer, 0), -1);
  EXPECT_EQ(EcrWriteRecord(1, 3, 1, "1;", 0), -1);
  EXPECT_EQ(trace(), LineTrace(TraceBuilder().silence(10)));
  EXPECT_EQ(EcrDeviceLost(), 1);
  EXPECT_EQ(EcrClosePort(1), 1);
  EXPECT_EQ(EcrDeviceLost(), 0);
}

}  // namespace
}  // namespace ks::test
