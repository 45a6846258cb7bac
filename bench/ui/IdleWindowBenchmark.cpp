// The window connected to a register whose line then goes dead (the
// simulator is killed, as when an adapter is pulled), left idle as an
// operator leaves it: the CPU the program uses over 10 s of its event loop.
//
//   IdleOnDeadLine  cpu_pct: user and system time as a percentage of one
//                   core over the 10 s (it must stay under 1 %)
//
// Run on demand: ./bench_ui_dead_line (not registered with CTest). Offscreen.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>

#include "link/Ecr.h"
#include "link/LinkTesting.h"
#include "tests/support/SimProcess.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void runEventLoop(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void IdleOnDeadLine(benchmark::State& state) {
  constexpr int kIdleMs = 10000;
  for (auto _ : state) {
    SimProcess sim;
    qputenv("KS740_PORTS", QByteArray::fromStdString(sim.linkPath()));
    setStopWait([](std::chrono::milliseconds) {});
    TForm1 form;
    form.show();
    form.FormActivate();
    form.ComboBox2->setCurrentText("115200");
    form.Button5Click();
    if (form.ecrNumber <= 0) {
      state.SkipWithError("no register");
      return;
    }
    ::kill(sim.pid(), SIGKILL);
    runEventLoop(200);
    const double before = processCpuSeconds();
    runEventLoop(kIdleMs);
    const double used = processCpuSeconds() - before;
    state.SetIterationTime(used);
    state.counters["cpu_pct"] = 100.0 * used / (kIdleMs / 1000.0);
    EcrClosePort(1);
    resetLinkState();
  }
}
BENCHMARK(IdleOnDeadLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
