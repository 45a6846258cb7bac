// Which device each COMn stands for.

#include <gtest/gtest.h>

#include <cstdlib>

#include "link/LineSettings.h"
#include "link/PortList.h"
#include "link/PortOrder.h"

namespace ks {
namespace {

// The environment belongs to the whole process, so the variable is removed after each test to keep
// it from reaching later ones.
class PortListFromEnvironment : public testing::Test {
 protected:
  void TearDown() override { unsetenv("KS740_PORTS"); }
};

// COM numbers count from 1, so COM1 is the first entry. Numbers past the end, zero and negative
// ones give an empty string.
TEST_F(PortListFromEnvironment, EntriesMapToComNumbersInOrder) {
  setenv("KS740_PORTS", "/dev/ttyUSB1:/tmp/sim-link:/dev/ttyS0", 1);
  EXPECT_EQ(serialPortList(), (std::vector<std::string>{"/dev/ttyUSB1", "/tmp/sim-link", "/dev/ttyS0"}));
  EXPECT_EQ(portDevice(1), "/dev/ttyUSB1");
  EXPECT_EQ(portDevice(3), "/dev/ttyS0");
  EXPECT_EQ(portDevice(4), "");
  EXPECT_EQ(portDevice(0), "");
  EXPECT_EQ(portDevice(-1), "");
}

// The text splits into two empty entries, the device and a final empty one. Dropping the empty
// ones would move the adapter from COM3 to COM1.
TEST_F(PortListFromEnvironment, EmptyEntriesKeepTheirPlace) {
  setenv("KS740_PORTS", "::/dev/ttyUSB0:", 1);
  EXPECT_EQ(portDevice(1), "");
  EXPECT_EQ(portDevice(2), "");
  EXPECT_EQ(portDevice(3), "/dev/ttyUSB0");
  EXPECT_EQ(portDevice(4), "");
}

// Numbers inside names compare by value: ttyUSB9 comes before ttyUSB10 and ttyS2 before ttyS10,
// where plain string order would reverse both pairs.
TEST(PortOrder, AdaptersFirstThenOnBoardPortsEachInNameOrder) {
  const std::vector<SystemPort> found = {
      {"/dev/ttyS10", "ttyS10", false}, {"/dev/ttyS2", "ttyS2", false},  {"/dev/ttyACM0", "ttyACM0", true},
      {"/dev/ttyUSB10", "ttyUSB10", true}, {"/dev/ttyUSB9", "ttyUSB9", true}, {"/dev/ttyS0", "ttyS0", false},
  };
  EXPECT_EQ(orderedPortPaths(found),
            (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB9", "/dev/ttyUSB10", "/dev/ttyS0", "/dev/ttyS2",
                                      "/dev/ttyS10"}));
}

TEST(DeviceControlText, EverySpeedOfTheTableGivesN82) {
  for (int32_t baud : kSpeedTable) {
    const std::string text = deviceControlText(1, baud);
    EXPECT_EQ(text, "COM1:" + std::to_string(baud) + ",N,8,2");
    const auto settings = lineSettingsFromText(text);
    // This must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(settings) << text;
    EXPECT_EQ(settings->baud, baud);
    EXPECT_EQ(settings->parity, Parity::None);
    EXPECT_EQ(settings->dataBits, 8);
    EXPECT_EQ(settings->stopBits, 2);
  }
}

// Covers missing or surplus parts, a speed with letters O in place of zeros, a sign, unknown
// parity, data and stop bits, and a speed too large for 32 bits.
TEST(DeviceControlText, MalformedTextsAreRejected) {
  for (const char* text : {"", "COM1", ":9600,N,8,2", "COM1:9600", "COM1:9600,N,8", "COM1:9600,N,8,2,x",
                           "COM1:96OO,N,8,2", "COM1:-9600,N,8,2", "COM1:9600,Q,8,2", "COM1:9600,N,9,2",
                           "COM1:9600,N,8,3", "COM1:99999999999,N,8,2"}) {
    EXPECT_FALSE(lineSettingsFromText(text)) << text;
  }
  // One accepted text shows that the parser does not simply refuse everything, and that it takes
  // settings other than N,8,2.
  EXPECT_TRUE(lineSettingsFromText("COM9:4800,E,7,1"));
}

}  // namespace
}  // namespace ks
