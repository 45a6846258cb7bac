// Open and Save of a full articles file from the main window, as the operator
// runs them: the handler, the progress bar, the grid's refresh and the file
// itself. The bar's range is that of a fresh window (100) or the one an
// articles transfer leaves (10000), where every record moves the bar. Beside
// them, the same load and save without a window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "ui/Unit1.h"
#include "bench/support/FullArticles.h"

namespace ks {
namespace {

// The operator always chooses the same file; any message box is a failure.
class FixedFileDialogs : public UserDialogs {
 public:
  explicit FixedFileDialogs(QString path) : path_(std::move(path)) {}
  int messages = 0;

  DialogAnswer messageBox(const QString&, const QString&, DialogIcon, DialogButtons) override {
    ++messages;
    return DialogAnswer::Ok;
  }
  ErrorDialogChoice errorDialog(const QString&, ErrorDialogKind) override { return ErrorDialogChoice::Closed; }
  void aboutWindow() override {}
  std::optional<QString> openFileName(const FileDialogRequest&) override { return path_; }
  std::optional<QString> saveFileName(const FileDialogRequest&) override { return path_; }
  std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
  void problemList(const QString&, const QString&, const QStringList&, std::function<void(int)>) override {
    ++messages;
  }

 private:
  QString path_;
};

// A shown main window on the articles page with a full articles table, whose
// dialogs choose `articles.art` in a temporary folder.
struct ArticlesWindow {
  explicit ArticlesWindow(int progressRange) {
    path = folder.filePath("articles.art");
    auto fixed = std::make_unique<FixedFileDialogs>(path);
    dialogs = fixed.get();
    form.setDialogs(std::move(fixed));
    form.show();
    form.PageControl1->setCurrentIndex(kArticlesPage);
    form.workspace().replaceTable(kArticlesPage, fullArticlesTable());
    form.setProgressMaximum(progressRange);
    QApplication::processEvents();
  }
  QTemporaryDir folder;
  QString path;
  TForm1 form;
  FixedFileDialogs* dialogs = nullptr;
};

void BM_WindowSaveArticles(benchmark::State& state) {
  const QString current = QDir::currentPath();
  ArticlesWindow window(int(state.range(0)));
  for (auto _ : state) window.form.Button2Click();
  if (window.dialogs->messages != 0) state.SkipWithError("the save showed a message");
  QDir::setCurrent(current);
}
BENCHMARK(BM_WindowSaveArticles)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WindowOpenArticles(benchmark::State& state) {
  const QString current = QDir::currentPath();
  ArticlesWindow window(int(state.range(0)));
  window.form.Button2Click();
  for (auto _ : state) {
    window.form.Button3Click();
    // What the operator sees next: the grid repainted with the new texts.
    QApplication::processEvents();
  }
  if (window.dialogs->messages != 0) state.SkipWithError("the load showed a message");
  QDir::setCurrent(current);
}
BENCHMARK(BM_WindowOpenArticles)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The files layer alone, for the window's share of the figures above.
void BM_FilesOnlySaveArticles(benchmark::State& state) {
  QTemporaryDir folder;
  TableWorkspace workspace;
  workspace.replaceTable(kArticlesPage, fullArticlesTable());
  const std::string path = folder.filePath("articles.art").toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(saveTableFile(path, kArticlesPage, workspace));
}
BENCHMARK(BM_FilesOnlySaveArticles)->Unit(benchmark::kMillisecond);

void BM_FilesOnlyOpenArticles(benchmark::State& state) {
  QTemporaryDir folder;
  TableWorkspace workspace;
  workspace.replaceTable(kArticlesPage, fullArticlesTable());
  const std::string path = folder.filePath("articles.art").toStdString();
  saveTableFile(path, kArticlesPage, workspace);
  for (auto _ : state) benchmark::DoNotOptimize(loadTableFile(path, kArticlesPage, workspace));
}
BENCHMARK(BM_FilesOnlyOpenArticles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ks

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
