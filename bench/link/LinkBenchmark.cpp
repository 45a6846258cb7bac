// Reads and writes article records through the link against ks740sim on a
// pty, with no pacing, and sets the link's own cost beside the time the same
// bytes take on a real line at 115200 bit/s.
//
//   ./bench_link
//
// Counters per record: bytes (both directions), line_us (those bytes at
// 115200 bit/s, 11 bits each for N,8,2), cpu_us (CPU time of the link's
// thread) and overhead_pct (cpu_us as a percentage of line_us). The time
// columns are per record as well; wall time includes the simulator's work.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "codec/DefaultRecords.h"
#include "link/Ecr.h"
#include "link/LinkState.h"
#include "link/LinkTesting.h"
#include "link/QtSerialLine.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

constexpr int kArticles = 10000;
constexpr int kArticleTable = 0;
constexpr double kLineBitsPerSecond = 115200.0;
constexpr double kBitsPerByte = 11.0;  // start, 8 data, 2 stop

// The real line, counting the bytes that cross it.
class CountingLine : public QtSerialLine {
 public:
  explicit CountingLine(uint64_t& bytes) : bytes_(bytes) {}
  bool write(const uint8_t* data, size_t size) override {
    bytes_ += size;
    return QtSerialLine::write(data, size);
  }
  bool readByte(uint8_t& byte) override {
    if (!QtSerialLine::readByte(byte)) return false;
    ++bytes_;
    return true;
  }

 private:
  uint64_t& bytes_;
};

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The simulator as COM1, opened at 115200, the line counting.
class SimulatedLink {
 public:
  SimulatedLink() : sim_({"--trace", "/dev/null"}) {
    resetLinkState();
    setSerialLineFactory([this] { return std::make_unique<CountingLine>(bytes); });
    setenv("KS740_PORTS", sim_.linkPath().c_str(), 1);
    ok = EcrOpenPort(1, 115200) == 1;
  }
  ~SimulatedLink() {
    EcrClosePort(1);
    resetLinkState();
  }
  bool ok = false;
  uint64_t bytes = 0;

 private:
  SimProcess sim_;
};

void report(benchmark::State& state, uint64_t bytes, double cpuSeconds) {
  const double records = double(state.iterations());
  const double lineUs = double(bytes) * kBitsPerByte / kLineBitsPerSecond * 1e6 / records;
  const double cpuUs = cpuSeconds * 1e6 / records;
  state.counters["bytes"] = double(bytes) / records;
  state.counters["line_us"] = lineUs;
  state.counters["cpu_us"] = cpuUs;
  state.counters["overhead_pct"] = 100.0 * cpuUs / lineUs;
}

void ReadArticles(benchmark::State& state) {
  SimulatedLink link;
  if (!link.ok) {
    state.SkipWithError(("cannot open the simulator: " + EcrLastErrorText()).c_str());
    return;
  }
  char buffer[250];
  int record = 0;
  const double cpuStart = threadCpuSeconds();
  for (auto _ : state) {
    if (EcrReadRecord(1, kArticleTable, record % kArticles + 1, buffer, 0) < 0) {
      state.SkipWithError("a read failed");
      return;
    }
    ++record;
  }
  report(state, link.bytes, threadCpuSeconds() - cpuStart);
}

void WriteArticles(benchmark::State& state) {
  SimulatedLink link;
  if (!link.ok) {
    state.SkipWithError(("cannot open the simulator: " + EcrLastErrorText()).c_str());
    return;
  }
  const OperatorPasswords passwords = initialOperatorPasswords();
  int record = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = defaultRecordText(0, record % kArticles + 1, passwords);
    state.ResumeTiming();
    const double start = threadCpuSeconds();
    if (EcrWriteRecord(1, kArticleTable, record % kArticles + 1, text.c_str(), 0) < 0) {
      state.SkipWithError("a write failed");
      return;
    }
    cpuSeconds += threadCpuSeconds() - start;
    ++record;
  }
  report(state, link.bytes, cpuSeconds);
}

BENCHMARK(ReadArticles)->Iterations(kArticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteArticles)->Iterations(kArticles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // QSerialPort wants one in the process
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
