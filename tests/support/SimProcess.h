#pragma once
// Starts the register simulator ks740sim for a test and ends it again.
//
//   SimProcess sim({"--ecr", "5", "--error-replies", "3"});
//   ... open sim.linkPath() as the serial port, talk to the register ...
//   EXPECT_TRUE(expectSent(sim.trace(), {...}));          // tests/support/ExpectSent.h
//   EXPECT_EQ(sim.storedRecords(10).at(1), "...");
//
// Each simulator runs in a fresh temporary folder holding the link to its
// pseudo-terminal, its trace, its state folder and its output (stdout and
// stderr); the folder is removed when the SimProcess goes. The destructor
// ends the simulator on every path (SIGTERM, then SIGKILL after 5 s), and the
// simulator also ends when the thread that started it ends.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/Trace.h"

namespace ks {

class SimProcess {
 public:
  // Starts ks740sim with `options` (see ks740sim --help); --link, --trace,
  // --state and --sync-fd are added, pointing into the temporary folder,
  // unless `options` give --link, --trace or --state themselves. Returns when
  // the link exists. Throws std::runtime_error, with the simulator's output,
  // when it does not start within 10 s.
  explicit SimProcess(std::vector<std::string> options = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& linkPath() const { return linkPath_; }
  const std::string& tracePath() const { return tracePath_; }
  const std::string& stateDir() const { return stateDir_; }
  const std::string& folder() const { return folder_; }
  pid_t pid() const { return pid_; }

  // Returns once the simulator has read, answered and traced every byte
  // written to the line so far. Throws std::runtime_error when it does not
  // answer within 5 s (or has ended).
  void sync();

  // The trace so far, after sync().
  Trace trace();

  // Empties the trace, after sync(), so that trace() shows what follows.
  void clearTrace();

  // Records of device table `table` in the state folder, after sync().
  std::map<int, std::string> storedRecords(int table);

  // What the simulator has printed (stdout and stderr).
  std::string output() const;

  // Ends the simulator (SIGTERM; SIGKILL after 5 s) and returns its exit
  // status, or -1 when it had to be killed or ended by a signal. Later
  // calls return the same status.
  int stop();

  // Whether the process is still there.
  bool running();

 private:
  void start(std::vector<std::string> options);
  void waitForLink();

  std::string folder_;
  std::string linkPath_;
  std::string tracePath_;
  std::string stateDir_;
  std::string outputPath_;
  pid_t pid_ = -1;
  int syncRead_ = -1;
  int exitStatus_ = -1;
};

}  // namespace ks
