// Opening and closing the port on a scripted line: argument checks, the
// settings asked for, failures and what each leaves behind.

#include <gtest/gtest.h>

#include <QtGlobal>

#include "link/Ecr.h"
#include "link/LinkState.h"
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

TEST_F(Port, OpenRefusedBySystemGivesMinus3AndItsText) {
  peer->failOpen = true;
  EXPECT_EQ(EcrOpenPort(1, 9600), -3);
  EXPECT_EQ(EcrLastErrorText(), "/dev/fake1: Permission error while locking the device");
  EXPECT_EQ(linkState().openFlag, -1);
  EXPECT_EQ(linkState().portNumber, -1);
}

TEST_F(Port, SettingsThatCannotBeAppliedCloseThePortAgain) {
  for (bool* failure : {&peer->failSettings, &peer->failTimeout}) {
    *failure = true;
    peer->lineClosed = false;
    EXPECT_EQ(EcrOpenPort(1, 19200), -5);
    EXPECT_TRUE(peer->lineClosed) << "a half-opened port stays locked against the next attempt";
    EXPECT_EQ(EcrLastErrorText(), "Invalid argument");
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

}  // namespace
}  // namespace ks::test
