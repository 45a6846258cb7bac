// The articles grid of a maximised window (1920x1080 less the desktop's
// title bar) with all 10000 records filled: a scroll by one page and the
// repaint of what comes into view, as Page Down does.
//
//   PageScrollRepaint  time per page: the scroll and the grid's paint
//                      (target: under 16 ms, one frame)
//
// Run on demand: ./bench_ui_grid_repaint (not registered with CTest).
// Offscreen: Qt paints into an image as it would into the window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

#include "bench/support/FullArticles.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

void PageScrollRepaint(benchmark::State& state) {
  TForm1 form;
  form.setGeometry(0, 30, 1920, 1050);
  form.show();
  form.FormActivate();
  form.workspace().replaceTable(kArticlesPage, fullArticlesTable());
  QApplication::processEvents();
  StringGrid& grid = *form.StringGrid1;
  QScrollBar& scroll = *grid.verticalScrollBar();
  state.counters["rows_shown"] = double(grid.viewport()->height()) / grid.verticalHeader()->defaultSectionSize();
  for (auto _ : state) {
    if (scroll.value() >= scroll.maximum()) scroll.setValue(0);
    scroll.triggerAction(QAbstractSlider::SliderPageStepAdd);
    grid.viewport()->repaint();
  }
}
BENCHMARK(PageScrollRepaint)->Unit(benchmark::kMillisecond);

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
