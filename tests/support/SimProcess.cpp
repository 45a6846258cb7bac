/*
 * Runs ks740sim as a child process for one test, with its link, trace, state and output in a
 * temporary folder unless the options name other paths. The constructor returns once the link
 * exists; the destructor stops the program and removes the folder. To look at the files, the
 * test's calls go through sync(), which sends SIGUSR1 and waits for one byte on a pipe, so they
 * are read after the simulator has answered. The members pid_ and syncRead_ hold -1 once the
 * process or pipe is gone.
 */
#include "tests/support/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/StoredRecords.h"

namespace ks {

namespace {

// The descriptor on which the simulator answers a sync, in the child.
constexpr int kSyncFd = 3;

// Adding the equals sign keeps an option from matching a longer one that begins with the same
// letters.
bool has(const std::vector<std::string>& options, const std::string& name) {
  return std::any_of(options.begin(), options.end(), [&](const std::string& o) {
    return o == name || o.rfind(name + "=", 0) == 0;
  });
}

// The value of `name` among `options`, or `fallback`.
std::string valueOf(const std::vector<std::string>& options, const std::string& name, const std::string& fallback) {
  // The first match wins. For "--link=/tmp/x" the name has 6 characters, so the value starts at
  // position 7. A name at the very end with no value after it yields the fallback.
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i] == name && i + 1 < options.size()) return options[i + 1];
    if (options[i].rfind(name + "=", 0) == 0) return options[i].substr(name.size() + 1);
  }
  return fallback;
}

std::string makeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ks740sim-XXXXXX";
  // mkdtemp writes the real name over the X characters, so the pattern must be a writable buffer
  // and is afterwards the result.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error(std::string("cannot create a temporary folder: ") + std::strerror(errno));
  return pattern;
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> options) {
  folder_ = makeFolder();
  outputPath_ = folder_ + "/output.txt";
  try {
    start(std::move(options));
    waitForLink();
  } catch (...) {
    // A destructor does not run for an object whose constructor throws, so the same clean-up is
    // done here. The exception already holds the program's output as text, so the folder can go.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw;
  }
}

SimProcess::~SimProcess() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void SimProcess::start(std::vector<std::string> options) {
  // Paths chosen by the test are read out first, so trace() and storedRecords() look where the
  // simulator really writes.
  linkPath_ = valueOf(options, "--link", folder_ + "/ecr");
  tracePath_ = valueOf(options, "--trace", folder_ + "/trace.txt");
  stateDir_ = valueOf(options, "--state", folder_ + "/state");
  if (!has(options, "--link")) options.insert(options.end(), {"--link", linkPath_});
  if (!has(options, "--trace")) options.insert(options.end(), {"--trace", tracePath_});
  if (!has(options, "--state")) options.insert(options.end(), {"--state", stateDir_});
  options.insert(options.end(), {"--sync-fd", std::to_string(kSyncFd)});

  // The pointers refer into the strings of options, so this comes after the last insert, which
  // could move them. It also comes before fork, because the child must not allocate memory.
  std::vector<char*> argv;
  static char program[] = KS740SIM_PATH;
  argv.push_back(program);
  for (std::string& option : options) argv.push_back(option.data());
  argv.push_back(nullptr);

  int syncPipe[2];
  if (::pipe2(syncPipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  const int output = ::open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t parent = ::getpid();

  pid_ = ::fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls until exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would ever come. The child then has a
    // different parent from the one noted before the fork, and it ends itself.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(nothing, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
    // cleared by hand. With different numbers, the copy made by dup2 has the flag off.
    if (syncPipe[1] == kSyncFd) ::fcntl(kSyncFd, F_SETFD, 0);
    else ::dup2(syncPipe[1], kSyncFd);
    ::close_range(kSyncFd + 1, ~0U, 0);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(syncPipe[1]);
  ::close(output);
  ::close(nothing);
  // The parent keeps only the read end. With its own write end closed, a simulator that dies gives
  // sync() an end of file at once instead of a five-second wait.
  syncRead_ = syncPipe[0];
  if (pid_ < 0) throw std::runtime_error(std::string("cannot start ks740sim: ") + std::strerror(errno));
}

void SimProcess::waitForLink() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  struct stat info {};
  while (::lstat(linkPath_.c_str(), &info) != 0) {
    // Checking the process each time reports a simulator that refuses to start at once, along with
    // its output, instead of after the full ten seconds.
    if (!running()) throw std::runtime_error("ks740sim ended at start:\n" + output());
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("ks740sim did not start:\n" + output());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void SimProcess::sync() {
  // This check also keeps kill from being called with -1, which would signal every process the
  // user is allowed to signal.
  if (!running()) throw std::runtime_error("ks740sim has ended:\n" + output());
  ::kill(pid_, SIGUSR1);
  pollfd answer{syncRead_, POLLIN, 0};
  char byte;
  if (::poll(&answer, 1, 5000) != 1 || ::read(syncRead_, &byte, 1) != 1)
    throw std::runtime_error("ks740sim did not answer a sync:\n" + output());
}

Trace SimProcess::trace() {
  sync();
  return readTrace(tracePath_);
}

void SimProcess::clearTrace() {
  sync();
  // The simulator appends to the file, so it goes on at the new end.
  if (::truncate(tracePath_.c_str(), 0) != 0 && errno != ENOENT)
    throw std::runtime_error("cannot empty the trace " + tracePath_);
}

std::map<int, std::string> SimProcess::storedRecords(int table) {
  sync();
  return readStoredRecords(stateDir_, table);
}

std::string SimProcess::output() const {
  std::ifstream in(outputPath_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool SimProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  // With SIGCHLD ignored the system reaps the child itself; ask whether it is there.
  if (done < 0 && errno == ECHILD && ::kill(pid_, 0) == 0) return true;
  // waitpid hands out the exit status once, so it is kept for stop(). An end by signal is stored
  // as -1.
  if (done == pid_) exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // After the child is reaped, the system may give its number to another process, so it is
  // forgotten here.
  pid_ = -1;
  return false;
}

// Asks with SIGTERM, waits up to five seconds and then uses SIGKILL, which gives the status -1. A
// second call, such as the destructor's after a test has stopped the simulator itself, finds
// nothing left to end or close and returns the same status.
int SimProcess::stop() {
  if (running()) {
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
      exitStatus_ = -1;
    }
  }
  if (syncRead_ >= 0) ::close(syncRead_);
  syncRead_ = -1;
  return exitStatus_;
}

}  // namespace ks
