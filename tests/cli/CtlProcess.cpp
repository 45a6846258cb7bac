/*
 * Runs ks740ctl as a child process inside a temporary folder and hands back its exit code and
 * output. The constructor starts the child with both output streams going to files in that folder;
 * wait() collects the exit status and then reads those files, and runCtl() does both in one call.
 * The folder must outlive the process object, since the child works in it and its output is read
 * from there. A child that was never waited for is killed when its object goes away.
 */
#include "tests/cli/CtlProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace ks {

TestFolder::TestFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // mkdtemp() writes the unique name over the X characters, so the pattern must be a writable
  // string. An empty TMPDIR counts as unset.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ks740ctl-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
  path_ = pattern;
}

TestFolder::~TestFolder() {
  // With an error code remove_all() reports failures there instead of throwing, which a destructor
  // must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// The test's environment without KS740_PORTS, with XDG_CONFIG_HOME and
// XDG_STATE_HOME (the journal) in the folder, and `extra` on top.
std::vector<std::string> childEnvironment(const TestFolder& folder, const Environment& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The "=" is part of the prefix, so a variable whose name merely starts the same way is kept.
    if (entry.rfind("KS740_PORTS=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
        entry.rfind("XDG_STATE_HOME=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + (folder / "config"));
  env.push_back("XDG_STATE_HOME=" + (folder / "state-home"));
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

}  // namespace

CtlProcess::CtlProcess(const TestFolder& folder, const std::vector<std::string>& arguments,
                       const Environment& environment) {
  // Numbers the runs, so several commands in one folder do not overwrite each other's output:
  // ctl-1.out, ctl-2.out and so on.
  static int runs = 0;
  const std::string stem = folder / ("ctl-" + std::to_string(++runs));
  outPath_ = stem + ".out";
  errPath_ = stem + ".err";
  std::vector<std::string> argv = {KS740CTL_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = childEnvironment(folder, environment);
  // Everything the child needs is made before the fork: after it, only plain
  // system calls until exec.
  std::vector<char*> argp, envp;
  // The pointers lead into the strings of argv and env, so neither may change from here on.
  // execve() needs a null pointer at the end of both lists.
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ > 0) return;
  const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // _exit() skips the exit handlers and the buffered output inherited from the test process, which
  // would otherwise run or appear twice.
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.path().c_str()) != 0) _exit(127);
  ::execve(argp[0], argp.data(), envp.data());
  _exit(127);
}

CtlProcess::~CtlProcess() {
  // After wait() pid_ is -1, and kill() would take that as every process it may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

// Only sends the signal, and must come before wait(), which gives up the process number.
void CtlProcess::signal(int signalNumber) const { ::kill(pid_, signalNumber); }

// Asks every 10 ms whether the child has ended. Past the limit it is killed, and a child ended by
// a signal is reported as exit code -1.
CtlResult CtlProcess::wait(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  CtlResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = fileText(outPath_);
  result.err = fileText(errPath_);
  return result;
}

CtlResult runCtl(const TestFolder& folder, const std::vector<std::string>& arguments, const Environment& environment) {
  return CtlProcess(folder, arguments, environment).wait();
}

// Gives an empty string when the file cannot be opened. Binary mode here and in writeFile() keeps
// \r\n as it is.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace ks
