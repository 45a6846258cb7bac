// ks740sim: a stand-in for the register on a pseudo-terminal. See --help.

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/LineSettingsCheck.h"
#include "sim/PseudoTerminal.h"
#include "sim/RegisterLine.h"
#include "sim/SignalPipe.h"
#include "sim/SimOptions.h"
#include "sim/SimServer.h"
#include "link/TraceFile.h"

namespace {

// The server works on the trace, terminal, machine and signal pipe created before it, so it is
// declared last and destroyed first. Returns 0 once run() ends; start-up failures leave as
// exceptions for main.
int serve(const ks::SimOptions& options) {
  // Comes first, so that a signal during start-up waits in the pipe until run() reads it, instead
  // of ending the process without its destructors.
  ks::SignalPipe signals;
  std::unique_ptr<ks::TraceFile> trace;
  if (!options.tracePath.empty()) {
    std::string error;
    trace = ks::TraceFile::create(options.tracePath, error);
    if (!trace) throw std::runtime_error("cannot write the trace " + options.tracePath + ": " + error);
  }
  ks::PseudoTerminal pty;

  // Say so once each time the settings change, not on every request.
  std::string lastProblem;
  auto hearing = [&] {
    using Hearing = ks::RegisterMachine::Hearing;
    // Speed 0 stands for any, so this call leaves the speed out; a frame problem then wins over a
    // wrong speed.
    const std::string frameProblem = ks::lineSettingsProblem(pty.slave(), 0);
    const std::string problem = ks::lineSettingsProblem(pty.slave(), options.baud);
    const Hearing heard = !frameProblem.empty() ? Hearing::Garbled
                          : !problem.empty()    ? Hearing::OtherSpeed
                                                : Hearing::Clear;
    if (problem != lastProblem && heard == Hearing::Garbled)
      std::cerr << "ks740sim: wrong line settings (" << problem << "); not answering\n";
    if (problem != lastProblem && heard == Hearing::OtherSpeed)
      std::cerr << "ks740sim: wrong line speed (" << problem << "); selections answered with noise\n";
    // Stored even when empty, so a problem that went away and returns is reported again.
    lastProblem = problem;
    return heard;
  };
  ks::RegisterLine machine(options.ecr, options.stateDir, options.faults, hearing);
  machine.setNote([](const std::string& note) { std::cerr << "ks740sim: " << note << "\n"; });

  // The link appears last, so that whoever waits for it finds everything ready.
  if (!options.linkPath.empty()) pty.linkAt(options.linkPath);
  // Only the path goes to stdout, and endl flushes it at once for a program reading it through a
  // pipe.
  std::cout << pty.slavePath() << std::endl;
  std::string numbers;
  for (int number : options.ecr) numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
  std::cerr << "ks740sim: register" << (options.ecr.size() > 1 ? "s " : " ") << numbers << " on " << pty.slavePath()
            << (options.linkPath.empty() ? "" : " (" + options.linkPath + ")") << "\n";

  // trace.get() is null without --trace.
  ks::SimServer server(pty, machine, signals, trace.get(), {options.faults.byteDelayMs, options.syncFd});
  server.run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ks::SimCommandLine commandLine = ks::parseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
  // Tested before the error: "--help --bogus" shows the help and returns 0, while "--bogus --help"
  // stops at the first argument and returns 2.
  if (commandLine.help) {
    std::cout << ks::simHelpText();
    return 0;
  }
  if (!commandLine.error.empty()) {
    std::cerr << "ks740sim: " << commandLine.error << "\nTry 'ks740sim --help'.\n";
    return 2;
  }
  try {
    return serve(commandLine.options);
  } catch (const std::exception& e) {
    std::cerr << "ks740sim: " << e.what() << "\n";
    return 1;
  }
}
