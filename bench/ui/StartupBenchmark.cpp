// How fast the window comes up and scrolls, offscreen.
//
//   ColdStart     application object, main window with the articles grid's
//                 10000 row labels, shown, activated and painted: once, as a
//                 user starting the program sees it (less loading the program)
//   WarmStart     the same window again, with the application already there
//   ScrollArticles one page of the articles grid further (a different place
//                 each time) and its synchronous repaint, with every row
//                 filled; "max_ms" is the slowest frame seen
//
// Run on demand: ./bench_ui_startup (not registered with CTest). The window
// must be up within 300 ms; a scroll frame well under 16 ms does not stutter.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <stdexcept>
#include <memory>

#include "bench/support/FullArticles.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

int argc = 1;
char arg0[] = "bench_ui_startup";
char* argv[] = {arg0, nullptr};
std::unique_ptr<QApplication> application;

// Shows the window and returns once it has been activated and painted.
void bringUp(TForm1& form) {
  form.show();
  QElapsedTimer waited;
  waited.start();
  while (!form.activated()) {
    if (waited.hasExpired(5000)) throw std::runtime_error("the window was not activated");
    QCoreApplication::processEvents();
  }
  form.QWidget::repaint();
}

void ColdStart(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    application = std::make_unique<QApplication>(argc, argv);
    TForm1 form;
    bringUp(form);
    state.counters["ms"] = double(clock.nsecsElapsed()) / 1e6;
    if (form.StringGrid1->model()->headerData(9999, Qt::Vertical).toString() != "10000")
      state.SkipWithError("the articles grid has no row labels");
  }
}
BENCHMARK(ColdStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void WarmStart(benchmark::State& state) {
  for (auto _ : state) {
    TForm1 form;
    bringUp(form);
    state.PauseTiming();
    form.close();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(WarmStart)->Unit(benchmark::kMillisecond);

void ScrollArticles(benchmark::State& state) {
  TForm1 form;
  form.workspace().replaceTable(kArticlesPage, fullArticlesTable());
  bringUp(form);
  QScrollBar* scroll = form.StringGrid1->verticalScrollBar();
  const int page = scroll->pageStep();
  double slowest = 0;
  int top = 0;
  for (auto _ : state) {
    QElapsedTimer frame;
    frame.start();
    top = (top + page * 37) % scroll->maximum();
    scroll->setValue(top);
    form.StringGrid1->viewport()->repaint();
    form.StringGrid1->verticalHeader()->viewport()->repaint();
    slowest = std::max(slowest, double(frame.nsecsElapsed()) / 1e6);
  }
  state.counters["max_ms"] = slowest;
}
BENCHMARK(ScrollArticles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ks::application.reset();
  return 0;
}
