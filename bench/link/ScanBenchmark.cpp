// The scan of a silent line against ks740sim --silent on a pty: one speed
// with all 99 numbers, in poll tries and line bytes, and its wall time beside
// the physical floor (99 byte time-outs of 300 ms, the one-second wait after
// the release, and the bytes' own time on the line at that speed, 11 bits
// each for N,8,2; a pty takes no time for them, so the wall time there is
// set against the time-outs and the wait alone). Then the nine-speed figure:
// each speed's floor on a real line plus the overhead measured above; with --all the nine speeds are scanned for real
// (about 5 minutes).
//
//   ./bench_scan [--all]

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "link/Ecr.h"
#include "link/LinkState.h"
#include "link/LinkTesting.h"
#include "link/QtSerialLine.h"
#include "link/Scan.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBitsPerByte = 11.0;
constexpr double kByteTimeout = 0.3, kStopWait = 1.0;

// The real line, counting the bytes the tool sends.
class CountingLine : public QtSerialLine {
 public:
  explicit CountingLine(uint64_t& sent) : sent_(sent) {}
  bool write(const uint8_t* data, size_t size) override {
    sent_ += size;
    return QtSerialLine::write(data, size);
  }

 private:
  uint64_t& sent_;
};

struct Quiet : ScanListener {
  bool trying(const ScanProgress&) override { return true; }
  void found(const ScanPoint&) override {}
  void noise(const ScanPoint&, bool) override {}
};

struct Run {
  ScanResult result;
  uint64_t bytes = 0;
  double wall = 0;
};

Run scan(const std::string& device, const ScanPlan& plan) {
  Run run;
  setSerialLineFactory([&run] { return std::make_unique<CountingLine>(run.bytes); });
  Quiet quiet;
  const auto start = Clock::now();
  EcrScan(1, device, plan, quiet, run.result);
  run.wall = std::chrono::duration<double>(Clock::now() - start).count();
  setSerialLineFactory(nullptr);
  return run;
}

double floorOf(int tries, double bytes, int32_t baud) { return tries * kByteTimeout + kStopWait + bytes * kBitsPerByte / baud; }

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  using namespace ks;
  QCoreApplication application(argc, argv);
  const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
  SimProcess sim({"--silent"});

  const Run one = scan(sim.linkPath(), {{19200}, {}, false});
  // A pty takes no time for the bytes themselves: what the wall time has on
  // top of the time-outs and the wait is the link's own cost.
  const double waits = one.result.tries * kByteTimeout + kStopWait;
  const double overhead = one.wall - waits;
  const double floor19200 = floorOf(one.result.tries, double(one.bytes), 19200);
  std::printf("one silent speed (19200 bit/s, numbers 1-99): %d tries, %llu bytes sent, wall %.2f s on a pty;\n"
              "  time-outs and wait %.2f s, link overhead %.2f s (%.1f%%); floor on a real line at 19200 %.2f s\n",
              one.result.tries, (unsigned long long)one.bytes, one.wall, waits, overhead, 100.0 * overhead / waits,
              floor19200);

  double nine = 0;
  for (int32_t baud : kScanSpeedOrder) nine += floorOf(99, double(one.bytes), baud) + overhead;
  std::printf("nine silent speeds on a real line, estimated: %.1f s (%.1f min); each pair in the panel: "
              "99 x 9 x 7 s = %.1f h\n",
              nine, nine / 60, 99 * 9 * 7 / 3600.0);
  if (all) {
    const Run full = scan(sim.linkPath(), {});
    std::printf("nine silent speeds, measured: %d tries, %llu bytes sent, wall %.1f s (%.1f min)\n", full.result.tries,
                (unsigned long long)full.bytes, full.wall, full.wall / 60);
  }
  return 0;
}
