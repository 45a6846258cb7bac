// The scan on the simulator's pseudo-terminal: the real port, the
// simulator's noise at a wrong speed, and a stop that releases the line.

#include <gtest/gtest.h>

#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "link/Scan.h"
#include "tests/link/LinkBytes.h"
#include "tests/support/SimProcess.h"

namespace ks::test {
namespace {

// Lets a scan run for a set number of polls and records the noise it reports. With polls at 3,
// trying() agrees at done 0, 1 and 2 and refuses at 3, which ends the scan.
struct StopAfter : ScanListener {
  explicit StopAfter(int polls) : polls(polls) {}
  bool trying(const ScanProgress& progress) override { return progress.done < polls; }
  void found(const ScanPoint&) override {}
  void noise(const ScanPoint& point, bool secondTry) override { noisy.push_back({point, secondTry}); }
  int polls;
  std::vector<std::pair<ScanPoint, bool>> noisy;
};

class SimScan : public testing::Test {
 protected:
  void SetUp() override { resetLinkState(); }
  void TearDown() override { resetLinkState(); }
};

TEST_F(SimScan, AWrongSpeedIsNoiseFromTheRegistersOwnNumberOnly) {
  SimProcess sim({"--ecr", "4", "--baud", "9600"});
  // A limit of 100 is far above the seven polls needed, so this scan runs to its end.
  StopAfter listener(100);
  ScanResult result;
  EXPECT_EQ(EcrScan(1, sim.linkPath(), {{19200, 9600}, {3, 4, 5}, false}, listener, result), 1);
  EXPECT_EQ(result.found, (std::vector<ScanPoint>{{9600, 4}}));
  EXPECT_EQ(result.noise, (std::vector<ScanPoint>{{19200, 4}}));
  EXPECT_EQ(listener.noisy, (std::vector<std::pair<ScanPoint, bool>>{{{19200, 4}, false}, {{19200, 4}, true}}));
  // Three registers at 19200, a second try of register 4 after its noise, then three at 9600:
  // seven polls.
  EXPECT_EQ(result.tries, 3 + 1 + 3);
}

TEST_F(SimScan, AStopInTheMiddleReleasesTheLine) {
  SimProcess sim({"--silent"});
  StopAfter listener(3);
  ScanResult result;
  // With no registers listed, the polls begin at 01 and count upwards.
  EXPECT_EQ(EcrScan(1, sim.linkPath(), {{19200}, {}, false}, listener, result), 0);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.tries, 3);
  sim.sync();
  const Bytes sent = sentBytes(sim.trace());
  // The line is released before the first poll and again after the stop, though no register
  // answered.
  const Bytes expected = join({plainRelease(), fill(15), {0x11, 0x11, '0', '1'}, fill(15), {0x11, 0x11, '0', '2'},
                               fill(15), {0x11, 0x11, '0', '3'}, plainRelease()});
  EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace ks::test
