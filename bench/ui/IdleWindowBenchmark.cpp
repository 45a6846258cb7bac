// The window connected to a register and left idle, as an operator leaves it
// between jobs: the CPU the program uses over 10 s of its event loop, with
// the line alive and with the line gone dead (the simulator killed, as when
// an adapter is pulled).
//
//   IdleConnected   cpu_pct: user and system time as a percentage of one
//                   core over the 10 s (target: under 0.1 %)
//   IdleOnDeadLine  cpu_pct: the same after the line died (under 1 %)
//
// Run on demand: ./bench_ui_idle (not registered with CTest). Offscreen;
// starts ks740sim on a pseudo-terminal.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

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

enum class Line { Alive, Dead };

void idleWindow(benchmark::State& state, Line line) {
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
    if (line == Line::Dead) ::kill(sim.pid(), SIGKILL);
    // What the connection or the lost line leaves to do (the panel) first.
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

void IdleConnected(benchmark::State& state) { idleWindow(state, Line::Alive); }
void IdleOnDeadLine(benchmark::State& state) { idleWindow(state, Line::Dead); }
BENCHMARK(IdleConnected)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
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
