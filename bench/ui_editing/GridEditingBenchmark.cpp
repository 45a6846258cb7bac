// Editing the articles grid of a shown window: a paste of 1000 rows by 3
// columns (as from a spreadsheet's price list) and its undo, and a find step
// with F3 over the full table. Run offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <cstdio>
#include <unistd.h>

#include "bench/support/FullArticles.h"
#include "ui/GridEditor.h"
#include "ui/StringGrid.h"
#include "ui/Unit1.h"

namespace ks {
namespace {

// Answers every question with the text to find; any box is a failure.
class FindDialogs : public UserDialogs {
 public:
  int boxes = 0;
  DialogAnswer messageBox(const QString&, const QString&, DialogIcon, DialogButtons) override {
    ++boxes;
    return DialogAnswer::Ok;
  }
  ErrorDialogChoice errorDialog(const QString&, ErrorDialogKind) override { return ErrorDialogChoice::Closed; }
  void aboutWindow() override {}
  std::optional<QString> openFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> saveFileName(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> askText(const QString&, const QString&, const QString&) override {
    return QStringLiteral("unique");
  }
  void problemList(const QString&, const QString&, const QStringList&, std::function<void(int)>) override { ++boxes; }
};

QString priceBlock(const QString& tag) {
  QString text;
  for (int r = 1; r <= 1000; ++r) text += QStringLiteral("%1\tТовар %2 %3\t%4,50\n").arg(r).arg(tag).arg(r).arg(r);
  return text;
}

void BM_Paste1000x3(benchmark::State& state) {
  TForm1 form;
  form.show();
  const QString blocks[] = {priceBlock(QStringLiteral("A")), priceBlock(QStringLiteral("B"))};
  int n = 0;
  for (auto _ : state) {
    QGuiApplication::clipboard()->setText(blocks[n++ % 2]);
    form.StringGrid1->selectCell(1, 1);
    form.gridEditor().paste(kArticlesPage);
    QApplication::processEvents();  // the repaint the paste asks for
  }
}

void BM_UndoPaste1000x3(benchmark::State& state) {
  TForm1 form;
  form.show();
  QGuiApplication::clipboard()->setText(priceBlock(QStringLiteral("A")));
  form.StringGrid1->selectCell(1, 1);
  form.gridEditor().paste(kArticlesPage);
  for (auto _ : state) {
    form.gridEditor().undo(kArticlesPage);
    form.gridEditor().redo(kArticlesPage);
    QApplication::processEvents();
  }
}

// The resident memory of the process, in bytes.
long residentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}

// 100 whole-table loads of the articles page, each changing every cell
// (two full price lists in turn): what the page's undo history holds.
void BM_UndoOfWholeTableLoads(benchmark::State& state) {
  TableData a = fullArticlesTable();
  TableData b = a;
  for (int r = 1; r <= b.records(); ++r)
    for (int f = 1; f <= b.fields(); ++f) b.setText(r, f, a.text(r, f) + "1");
  for (auto _ : state) {
    TForm1 form;
    const long before = residentBytes();
    for (int step = 0; step < 100; ++step) {
      TableData previous = form.workspace().table(kArticlesPage);
      form.workspace().replaceTable(kArticlesPage, step % 2 ? a : b);
      form.gridEditor().tableLoaded(kArticlesPage, std::move(previous));
    }
    state.counters["history_MB"] = double(form.gridEditor().history(kArticlesPage).bytes()) / (1 << 20);
    state.counters["steps"] = form.gridEditor().history(kArticlesPage).count();
    state.counters["resident_growth_MB"] = double(residentBytes() - before) / (1 << 20);
  }
}

void BM_FindNextInFullArticles(benchmark::State& state) {
  TForm1 form;
  auto dialogs = std::make_unique<FindDialogs>();
  FindDialogs* answers = dialogs.get();
  form.setDialogs(std::move(dialogs));
  form.show();
  form.workspace().replaceTable(kArticlesPage, fullArticlesTable());
  form.StringGrid1->selectCell(1, 1);
  // A text of one cell only: each step goes round the whole table.
  form.workspace().setText(kArticlesPage, 5000, 2, "Unique");
  form.gridEditor().run(kArticlesPage, GridCommand::Find);
  for (auto _ : state) {
    form.gridEditor().run(kArticlesPage, GridCommand::FindNext);
    QApplication::processEvents();
  }
  if (answers->boxes > 0) state.SkipWithError("not found");
}

BENCHMARK(BM_Paste1000x3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPaste1000x3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextInFullArticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoOfWholeTableLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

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
