// `ks740ctl read articles` (and a full and a changed-only write) against
// ks740sim on a pty with no pacing, as a user would run it, set beside the
// time the same bytes take on a real line at 115200 bit/s.
//
//   ./bench_cli
//
// The program's connect (open and probe, with their two one-second waits of
// the protocol) and close are measured alone with `probe` and taken off, so
// the figures are those of the 10000 records. Counters per record:
// bytes (both directions), line_us (those bytes at 115200 bit/s, 11 bits each
// for N,8,2), wall_us, cpu_us (user and system time of ks740ctl) and
// overhead_pct (cpu_us as a percentage of line_us); rec_per_s is the rate of
// the records on the pty. The simulator runs without its trace.
//
// ReadArticlesHungUp: the same read when the register's adapter goes in the
// middle (the simulator hangs up after 5000 records), with --on-error=abort
// (/0) and --on-error=skip (/1); wall_s is how long ks740ctl takes to give
// up (it must be well under 20 s).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/FullArticles.h"
#include "files/TableFileWriter.h"
#include "tests/support/Trace.h"

extern char** environ;

namespace ks {
namespace {

constexpr int kArticles = 10000;
constexpr double kLineBitsPerSecond = 115200.0;
constexpr double kBitsPerByte = 11.0;  // start, 8 data, 2 stop

struct ChildRun {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  int exitCode = -1;
};

pid_t spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::vector<std::string> copy = arguments;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start " + arguments.front());
  return pid;
}

ChildRun runCtl(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), KS740CTL_PATH);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = spawn(arguments);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ChildRun run;
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// ks740sim without trace or faults, in a folder of its own; ended with the object.
class Simulator {
 public:
  explicit Simulator(std::vector<std::string> options = {}) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/bench-cli-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    link_ = folder_ + "/ecr";
    // The journal of these runs goes with the folder.
    ::setenv("XDG_STATE_HOME", folder_.c_str(), 1);
    std::vector<std::string> arguments = {KS740SIM_PATH, "--link", link_};
    arguments.insert(arguments.end(), options.begin(), options.end());
    pid_ = spawn(arguments);
    for (int i = 0; i < 500 && !std::filesystem::exists(link_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Simulator() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    std::filesystem::remove_all(folder_);
  }
  const std::string& link() const { return link_; }
  std::string file(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
  std::string link_;
  pid_t pid_ = -1;
};

size_t tracedBytes(const std::string& path) {
  const Trace trace = readTrace(path);
  return sentBytes(trace).size() + receivedBytes(trace).size();
}

void ReadArticles(benchmark::State& state) {
  Simulator sim;
  const std::vector<std::string> port = {"--port", sim.link(), "--baud", "115200", "-q"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = port;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  // Bytes of the records alone: a traced read less a traced probe.
  runCtl(with({"--trace", sim.file("probe.trace"), "probe"}));
  runCtl(with({"--trace", sim.file("read.trace"), "read", "articles", sim.file("traced.art")}));
  const double bytes = double(tracedBytes(sim.file("read.trace")) - tracedBytes(sim.file("probe.trace")));

  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const ChildRun probe = runCtl(with({"probe"}));
    const ChildRun read = runCtl(with({"read", "articles", sim.file("articles.art")}));
    if (probe.exitCode != 0 || read.exitCode != 0) {
      state.SkipWithError("ks740ctl failed");
      return;
    }
    state.SetIterationTime(read.wallSeconds - probe.wallSeconds);
    wall += read.wallSeconds - probe.wallSeconds;
    cpu += read.cpuSeconds - probe.cpuSeconds;
  }
  const double runs = double(state.iterations());
  const double lineSeconds = bytes * kBitsPerByte / kLineBitsPerSecond;
  state.counters["bytes"] = bytes / kArticles;
  state.counters["line_us"] = lineSeconds / kArticles * 1e6;
  state.counters["wall_us"] = wall / runs / kArticles * 1e6;
  state.counters["cpu_us"] = cpu / runs / kArticles * 1e6;
  state.counters["overhead_pct"] = 100.0 * (cpu / runs) / lineSeconds;
  state.counters["rec_per_s"] = kArticles / (wall / runs);
}
BENCHMARK(ReadArticles)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

// A shop changes 50 scattered prices: `write --changed-from OLD`, and `write
// --changed` compared with the remembered copy (one file of 10000 records
// read and saved again by every run), beside the write of the whole table.
// Counters per run (not per record): bytes on the line, line_ms (those bytes
// at 115200 bit/s), wall_ms on the pty, the probe taken off as above. The
// --changed runs go from OLD to NEW and back, so each sends the 50 records.
enum class WriteKind { All, ChangedFrom, Remembered };

void writeArticles(benchmark::State& state, WriteKind kind) {
  Simulator sim;
  TableWorkspace table;
  table.replaceTable(kArticlesPage, fullArticlesTable());
  saveTableFile(sim.file("old.art"), kArticlesPage, table);
  for (int k = 0; k < 50; ++k) table.setText(kArticlesPage, 7 + 200 * k, 3, "123.45");
  saveTableFile(sim.file("new.art"), kArticlesPage, table);

  const std::vector<std::string> port = {"--port", sim.link(), "--baud", "115200", "-q"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = port;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  bool toNew = true;
  auto nextWrite = [&] {
    std::vector<std::string> write = {"write", "articles", sim.file(toNew ? "new.art" : "old.art")};
    if (kind == WriteKind::ChangedFrom) write.insert(write.begin(), {"--changed-from", sim.file("old.art")});
    if (kind == WriteKind::Remembered) {
      write.insert(write.begin(), "--changed");
      toNew = !toNew;
    }
    return write;
  };
  // The register holds OLD to begin with (and its remembered copy says so).
  runCtl(with({"write", "articles", sim.file("old.art")}));
  runCtl(with({"--trace", sim.file("probe.trace"), "probe"}));
  std::vector<std::string> traced = with({"--trace", sim.file("write.trace")});
  const std::vector<std::string> first = nextWrite();
  traced.insert(traced.end(), first.begin(), first.end());
  runCtl(traced);
  const double bytes = double(tracedBytes(sim.file("write.trace")) - tracedBytes(sim.file("probe.trace")));

  double wall = 0;
  for (auto _ : state) {
    const ChildRun probe = runCtl(with({"probe"}));
    const ChildRun run = runCtl(with(nextWrite()));
    if (probe.exitCode != 0 || run.exitCode != 0) {
      state.SkipWithError("ks740ctl failed");
      return;
    }
    state.SetIterationTime(run.wallSeconds - probe.wallSeconds);
    wall += run.wallSeconds - probe.wallSeconds;
  }
  state.counters["bytes"] = bytes;
  state.counters["line_ms"] = bytes * kBitsPerByte / kLineBitsPerSecond * 1e3;
  state.counters["wall_ms"] = wall / double(state.iterations()) * 1e3;
}
void WriteAllArticles(benchmark::State& state) { writeArticles(state, WriteKind::All); }
void WriteChangedArticles(benchmark::State& state) { writeArticles(state, WriteKind::ChangedFrom); }
void WriteRememberedChangedArticles(benchmark::State& state) { writeArticles(state, WriteKind::Remembered); }
BENCHMARK(WriteAllArticles)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteChangedArticles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRememberedChangedArticles)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

void ReadArticlesHungUp(benchmark::State& state) {
  const std::string onError = state.range(0) == 0 ? "--on-error=abort" : "--on-error=skip";
  double wall = 0;
  for (auto _ : state) {
    Simulator sim({"--hangup-after", "5000"});
    const ChildRun read = runCtl(
        {"--port", sim.link(), "--baud", "115200", "-q", onError, "read", "articles", sim.file("articles.art")});
    if (read.exitCode != 1) {
      state.SkipWithError("ks740ctl did not fail as it should");
      return;
    }
    state.SetIterationTime(read.wallSeconds);
    wall += read.wallSeconds;
  }
  state.counters["wall_s"] = wall / double(state.iterations());
}
BENCHMARK(ReadArticlesHungUp)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ks

BENCHMARK_MAIN();
