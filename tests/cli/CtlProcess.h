#pragma once
// Runs the built ks740ctl for a test, the way a script would: arguments,
// working folder, environment, exit code, stdout and stderr.
//
//   TestFolder folder;
//   CtlResult r = runCtl(folder, {"--port", sim.linkPath(), "probe"});
//   EXPECT_EQ(r.exitCode, 0) << r.err;
//
// Every run gets XDG_CONFIG_HOME and XDG_STATE_HOME inside its folder, so
// that the operator password setting and the journal of the user running the
// tests are never touched; the journal is folder/state-home/ks740cfg/journal.log.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace ks {

// A fresh temporary folder, removed with everything in it at the end.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct CtlResult {
  int exitCode = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

class CtlProcess {
 public:
  // Starts ks740ctl with `arguments` in `folder`, with `environment` added.
  CtlProcess(const TestFolder& folder, const std::vector<std::string>& arguments, const Environment& environment = {});
  // Kills the program if it is still running.
  ~CtlProcess();
  CtlProcess(const CtlProcess&) = delete;
  CtlProcess& operator=(const CtlProcess&) = delete;

  void signal(int signalNumber) const;
  // Waits for the end (killing the program after `limit`) and collects the output.
  CtlResult wait(std::chrono::seconds limit = std::chrono::seconds(120));

 private:
  pid_t pid_ = -1;
  std::string outPath_;
  std::string errPath_;
};

CtlResult runCtl(const TestFolder& folder, const std::vector<std::string>& arguments,
                 const Environment& environment = {});

// The whole content of a file, or an empty text when it cannot be read.
std::string fileText(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

}  // namespace ks
