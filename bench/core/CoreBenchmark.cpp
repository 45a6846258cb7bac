// Save and load of a full articles file, the record texts of all its rows, a
// find over it and its CSV both ways, beside the floor of copying the same
// file with cat. The save syncs the file and its folder to the disk; the
// copies do not.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FullArticles.h"
#include "codec/RecordEncoding.h"
#include "files/CsvTable.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "transfer/RegisterCopy.h"
#include "transfer/WriteRangeCheck.h"
#include "workspace/Cp1251.h"
#include "workspace/TableSearch.h"
#include "workspace/TableWorkspace.h"

extern char** environ;

namespace ks {
namespace {

namespace fs = std::filesystem;

TableWorkspace fullArticles() {
  TableWorkspace ws;
  ws.replaceTable(kArticlesPage, fullArticlesTable());
  return ws;
}

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "ks-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  fs::path path;
};

void BM_SaveArticles(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  Folder folder;
  const fs::path file = folder.path / "articles.art";
  for (auto _ : state)
    if (saveTableFile(file, kArticlesPage, ws).status != SaveResult::Status::Ok) state.SkipWithError("save failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(file)));
}

void BM_LoadArticles(benchmark::State& state) {
  TableWorkspace ws = fullArticles();
  Folder folder;
  const fs::path file = folder.path / "articles.art";
  saveTableFile(file, kArticlesPage, ws);
  for (auto _ : state)
    if (loadTableFile(file, kArticlesPage, ws).status != LoadResult::Status::Ok) state.SkipWithError("load failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(file)));
}

void BM_GridRecordTextAllArticles(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  for (auto _ : state)
    for (int r = 1; r <= 10000; ++r) benchmark::DoNotOptimize(gridRecordText(kArticlesPage, ws.record(kArticlesPage, r)));
}

// What `write --changed-from OLD` does besides the line: take OLD's record
// texts and find the rows of FILE whose text differs (50 scattered prices
// here); with the two files loaded first, and without.
int changedRows(const TableWorkspace& old, const TableWorkspace& fresh) {
  const RegisterCopy copy = RegisterCopy::ofTable(old, kArticlesPage);
  int changed = 0;
  for (int r = 1; r <= 10000; ++r) {
    const std::string* held = copy.find(kArticlesPage, r);
    auto encoded = encodeGridRow(fresh, kArticlesPage, r, r);
    const auto* text = std::get_if<std::string>(&encoded);
    if (!held || !text || *held != *text) ++changed;
  }
  return changed;
}

void compareArticles(benchmark::State& state, bool load) {
  Folder folder;
  TableWorkspace old = fullArticles();
  TableWorkspace fresh = fullArticles();
  for (int k = 0; k < 50; ++k) fresh.setText(kArticlesPage, 7 + 200 * k, 3, "123.45");
  saveTableFile(folder.path / "old.art", kArticlesPage, old);
  saveTableFile(folder.path / "new.art", kArticlesPage, fresh);
  int changed = 0;
  for (auto _ : state) {
    if (load) {
      loadTableFile(folder.path / "old.art", kArticlesPage, old);
      loadTableFile(folder.path / "new.art", kArticlesPage, fresh);
    }
    changed = changedRows(old, fresh);
  }
  if (changed != 50) state.SkipWithError("expected 50 changed rows");
}
void BM_CompareArticles(benchmark::State& state) { compareArticles(state, false); }
void BM_LoadAndCompareArticleFiles(benchmark::State& state) { compareArticles(state, true); }

// One find step over the full table that finds nothing: every cell looked at.
void BM_FindNothingInArticles(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  const std::string query = cp1251("немає такого");
  for (auto _ : state)
    benchmark::DoNotOptimize(findInTable(ws.table(kArticlesPage), query, {1, 1}, SearchDirection::Forward));
}

// The articles table as CSV in memory, and read back (the file's own input
// and output are the save's and load's above).
void BM_ExportArticlesCsv(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  size_t bytes = 0;
  for (auto _ : state) bytes = composeCsv(kArticlesPage, ws.table(kArticlesPage)).size();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// The export as a save does it: the rows that would not read back checked first.
void BM_ExportArticlesCsvChecked(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  size_t bytes = 0;
  for (auto _ : state) {
    if (!csvRowsNotReadBack(kArticlesPage, ws.table(kArticlesPage)).empty()) state.SkipWithError("rows refused");
    bytes = composeCsv(kArticlesPage, ws.table(kArticlesPage)).size();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_ImportArticlesCsv(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  const std::string csv = composeCsv(kArticlesPage, ws.table(kArticlesPage));
  TableData table;
  for (auto _ : state)
    if (parseCsv(kArticlesPage, csv, table).kind != CsvProblem::Kind::None) state.SkipWithError("refused");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(csv.size()));
}

// The floor: `cat articles.art > copy.art`, a process start included.
void BM_CatCopyFloor(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  Folder folder;
  const fs::path file = folder.path / "articles.art";
  const fs::path copy = folder.path / "copy.art";
  saveTableFile(file, kArticlesPage, ws);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || status != 0) state.SkipWithError("cat failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(file)));
}

// The same copy without starting a process: what cat does once it runs.
void BM_CopyFloorInProcess(benchmark::State& state) {
  const TableWorkspace ws = fullArticles();
  Folder folder;
  const fs::path file = folder.path / "articles.art";
  const fs::path copy = folder.path / "copy.art";
  saveTableFile(file, kArticlesPage, ws);
  std::vector<char> buffer(128 * 1024);
  for (auto _ : state) {
    const int in = ::open(file.c_str(), O_RDONLY);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ssize_t n = 0;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
      if (::write(out, buffer.data(), size_t(n)) != n) state.SkipWithError("copy failed");
    ::close(in);
    ::close(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(file)));
}

BENCHMARK(BM_CatCopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFloorInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveArticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRecordTextAllArticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareArticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndCompareArticleFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNothingInArticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportArticlesCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportArticlesCsvChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportArticlesCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ks

BENCHMARK_MAIN();
