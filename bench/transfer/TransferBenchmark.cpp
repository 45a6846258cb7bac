// Read and write of the whole articles table (10000 records) through the main
// window (offscreen) and through the engine alone, against ks740sim without
// pacing. Per record: wall and CPU time of this thread, the bytes on the line
// and their time at 115200 bit/s (11 bits a byte), and the transfer's time
// as a share of that line time. Without pacing the simulator answers at
// once, so the whole wall time is what the tool adds to the line.
//
// Run on demand: ./bench_transfer (not registered with CTest).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <ctime>
#include <functional>

#include "tests/ui_transfer/TransferWindow.h"
#include "transfer/TransferEngine.h"
#include "bench/support/FullArticles.h"

namespace ks {
namespace {

constexpr int kRecords = 10000;
constexpr double kSecondsPerByte = 11.0 / 115200.0;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A front end that shows nothing: the engine's and the link's own cost.
class SilentFrontEnd : public TransferFrontEnd {
 public:
  void processPendingMessages() override {}
  void repaint() override {}
  void showMessage(MessageKind, const std::string&) override {}
  bool confirm(const std::string&) override { return true; }
  void showErrorDialog(const RecordFailure&) override {}
  void connectionLost(const std::string&) override {}
  void setControlEnabled(TransferControl, bool) override {}
  void setCounterText(const std::string&) override {}
  void setProgressMaximum(int) override {}
  void setProgressPosition(int) override {}
  void advanceProgress() override {}
  void setGridEditable(int, bool) override {}
  void setTopRow(int, int) override {}
  int activePage() const override { return 0; }
  CodingIntervalInput codingInterval() const override { return {}; }
};

struct Measured {
  double wall = 0, cpu = 0;
};

template <typename Run>
Measured measure(Run run) {
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = threadCpuSeconds();
  run();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count(),
          threadCpuSeconds() - cpu0};
}

void report(benchmark::State& state, Measured total, size_t bytes, int runs) {
  const double wall = total.wall / runs / kRecords, cpu = total.cpu / runs / kRecords;
  const double line = double(bytes) / kRecords * kSecondsPerByte;
  state.counters["wall_us_per_record"] = wall * 1e6;
  state.counters["cpu_us_per_record"] = cpu * 1e6;
  state.counters["bytes_per_record"] = double(bytes) / kRecords;
  state.counters["line_us_per_record"] = line * 1e6;
  state.counters["wall_pct_of_line"] = wall / line * 100;
  state.counters["cpu_pct_of_line"] = cpu / line * 100;
}

size_t bytesOnLine(const Trace& trace) { return sentBytes(trace).size() + receivedBytes(trace).size(); }

// One traced run counts the bytes on the line and warms up; then each
// iteration runs the whole transfer once.
void measureTransfers(benchmark::State& state, test::TransferWindow& w, const std::function<void()>& transfer) {
  transfer();
  w.sim.sync();
  const size_t bytes = bytesOnLine(w.sim.trace());
  Measured total;
  int runs = 0;
  for (auto _ : state) {
    w.sim.clearTrace();
    const Measured one = measure(transfer);
    total.wall += one.wall, total.cpu += one.cpu, ++runs;
  }
  report(state, total, bytes, runs);
}

// Through the window: Read or Write on the articles page, as the operator
// clicks it (the confirmation answered Yes).
void windowTransfer(benchmark::State& state, bool write) {
  test::TransferWindow w;
  w.form->workspace().replaceTable(kArticlesPage, fullArticlesTable());
  w.form->workspace().markUnchanged(kArticlesPage);  // as if opened from a file: the read asks nothing
  auto click = [&] {
    w.dialogs->answers = {DialogAnswer::Yes};
    (write ? w.form->Button4 : w.form->Button9)->click();
  };
  measureTransfers(state, w, click);
}

// The same through the engine with a front end that shows nothing.
void engineTransfer(benchmark::State& state, bool write) {
  test::TransferWindow w;  // the simulator, the connection, the workspace
  w.form->workspace().replaceTable(kArticlesPage, fullArticlesTable());
  TransferState transfer;
  transfer.ecrNumber = 1;
  SilentFrontEnd frontEnd;
  TransferEngine engine(transfer, frontEnd, w.form->workspace());
  measureTransfers(state, w, [&] { write ? engine.write() : engine.read(); });
}

// What the window does per record apart from the record itself: handle its
// messages, set a row's texts, show the count, advance the bar, follow with
// the top row (the engine's calls, without the line).
void BM_WindowPerRecordUpdates(benchmark::State& state) {
  test::TransferWindow w({}, false);
  TForm1& form = *w.form;
  if (!QTest::qWaitForWindowExposed(&form)) state.SkipWithError("window not shown");
  TransferFrontEnd& frontEnd = form;
  frontEnd.setGridEditable(0, false);
  frontEnd.setProgressMaximum(kRecords - 1);
  int row = 0;
  for (auto _ : state) {
    row = row % kRecords + 1;
    frontEnd.processPendingMessages();
    form.workspace().setText(0, row, 2, "x" + std::to_string(row));
    frontEnd.setCounterText(std::to_string(10000 + row));
    frontEnd.advanceProgress();
    if (row > 5) frontEnd.setTopRow(0, row - 5);
  }
  frontEnd.setGridEditable(0, true);
}

// One repaint of the whole window, as a read asks for after a record: the
// reason the engine paces them.
void BM_WindowRepaint(benchmark::State& state) {
  test::TransferWindow w({}, false);
  w.form->workspace().replaceTable(kArticlesPage, fullArticlesTable());
  if (!QTest::qWaitForWindowExposed(w.form.get())) state.SkipWithError("window not shown");
  TransferFrontEnd& frontEnd = *w.form;
  for (auto _ : state) frontEnd.repaint();
}

void BM_WindowReadArticles(benchmark::State& state) { windowTransfer(state, false); }
void BM_WindowWriteArticles(benchmark::State& state) { windowTransfer(state, true); }
void BM_EngineReadArticles(benchmark::State& state) { engineTransfer(state, false); }
void BM_EngineWriteArticles(benchmark::State& state) { engineTransfer(state, true); }

BENCHMARK(BM_WindowPerRecordUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowReadArticles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowWriteArticles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineReadArticles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineWriteArticles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
