#pragma once
// The command line of ks740sim.

#include <string>
#include <vector>

#include "sim/SimFaults.h"

namespace ks {

struct SimOptions {
  std::string linkPath;   // --link: symbolic link to the slave; empty none
  std::vector<int> ecr{1};  // --ecr: the register numbers, 1 to 99, ascending
  std::string stateDir;   // --state: keep the tables there; empty in memory
  std::string tracePath;  // --trace: trace file; empty none
  int baud = 0;           // --baud: the speed the tool must set; 0 any
  int syncFd = -1;        // --sync-fd: answered on SIGUSR1; -1 none
  SimFaults faults;
};

struct SimCommandLine {
  SimOptions options;
  bool help = false;   // --help: print simHelpText() and end
  std::string error;   // not empty: the command line is wrong, this says why
};

// Reads the arguments after the program name. Options take their value as
// the next argument or after "=" (--ecr 5, --ecr=5).
SimCommandLine parseSimOptions(const std::vector<std::string>& args);

std::string simHelpText();

}  // namespace ks
