#include "cli/RegisterSeries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandContext.h"
#include "cli/CommandTable.h"
#include "cli/TableFiles.h"

namespace ks {
namespace {

const char* outcomeText(const RegisterReport& report) {
  if (!report.reached) return "not reached";
  switch (report.exit) {
    case ExitCode::Done: return "done";
    case ExitCode::Failed: return report.differs() ? "differs" : "failed";
    case ExitCode::Usage: return "refused";
    case ExitCode::NoRegister:
      if (report.answered) return "the connection was lost";
      switch (report.unreachable) {
        case Unreachable::NoAnswer: return "did not answer";
        case Unreachable::DeviceLost: return "the connection was lost";
        case Unreachable::PortBusy: return "the port is busy";
        case Unreachable::CannotOpen: return "the port cannot be opened";
      }
  }
  return "failed";
}

std::string numbersText(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text.empty() ? "none" : text;
}

// The arguments of `command` for register `ecr`: backup and restore work in
// DIR/ecr-NN.
std::vector<std::string> argumentsFor(const CommandSpec& command, std::vector<std::string> arguments, int ecr) {
  const std::string_view name = command.name;
  // `arguments` is a copy, so each register's folder is built from the DIR the user gave:
  // DIR/ecr-01, then DIR/ecr-02, not one inside the other.
  if (name == "backup" || name == "restore") arguments.at(0) = registerFolder(arguments.at(0), ecr);
  return arguments;
}

// Two registers' ecr-NN folders that are one folder (a link made by hand):
// the second backup would replace the first's, a restore send one register's
// tables to both. The message, or nothing.
std::string sharedFolder(const CommandSpec& command, const std::vector<std::string>& arguments,
                         const std::vector<int>& registers) {
  const std::string_view name = command.name;
  if (name != "backup" && name != "restore") return {};
  for (size_t i = 0; i < registers.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      const std::string first = argumentsFor(command, arguments, registers[j]).at(0);
      const std::string second = argumentsFor(command, arguments, registers[i]).at(0);
      std::error_code error;
      if (std::filesystem::equivalent(first, second, error))
        return second + " and " + first + " are one folder: each register of a series needs a folder of its own";
    }
  return {};
}

// Checks every register's arguments and files before anything is sent to
// any; the registers whose check failed, each reported as refused.
std::vector<int> refusedRegisters(CommandContext& context, const CommandSpec& command,
                                  const std::vector<std::string>& arguments) {
  std::vector<int> refused;
  if (!command.check) return refused;
  const std::vector<int>& registers = context.options().registers;
  for (int ecr : registers) {
    context.beginRegister(ecr, argumentsFor(command, arguments, ecr), registers.size() > 1);
    const ExitCode code = command.check(context);
    context.endRegister(code);
    if (code != ExitCode::Done) refused.push_back(ecr);
  }
  return refused;
}

void sayOutcomes(CommandContext& context, const CommandSpec& command) {
  std::vector<int> answered, silent, notReached;
  for (const RegisterReport& report : context.reports()) {
    if (!report.reached)
      notReached.push_back(report.ecr);
    else if (report.answered)
      answered.push_back(report.ecr);
    else if (report.exit == ExitCode::NoRegister && report.unreachable == Unreachable::NoAnswer)
      silent.push_back(report.ecr);
    const std::string line = "register " + std::to_string(report.ecr) + ": " + outcomeText(report);
    if (report.exit == ExitCode::Done)
      context.console().note(line);
    else
      context.console().error(line);
  }
  if (std::string_view(command.name) == "probe") {
    context.console().note("registers that answered: " + numbersText(answered));
    if (!silent.empty()) context.console().error("registers that did not answer: " + numbersText(silent));
  }
  if (!notReached.empty()) context.console().error("registers not reached: " + numbersText(notReached));
}

}  // namespace

ExitCode runForOneRegister(CommandContext& context, const CommandSpec& command) {
  context.beginRegister(context.options().ecr, context.options().arguments, false);
  const ExitCode code = command.run(context);
  context.endRegister(code);
  return code;
}

ExitCode runForEachRegister(CommandContext& context, const CommandSpec& command) {
  const std::vector<std::string> arguments = context.options().arguments;
  const std::vector<int>& registers = context.options().registers;
  if (const std::string shared = sharedFolder(command, arguments, registers); !shared.empty())
    return context.usage(shared + "; nothing was done");
  if (const std::vector<int> refused = refusedRegisters(context, command, arguments); !refused.empty()) {
    // Only the refused ones are reported as such; the rest were not reached.
    std::vector<RegisterReport> checked = context.reports();
    context.clearReports();
    for (const RegisterReport& report : checked) {
      if (report.exit == ExitCode::Done)
        context.notReached(report.ecr);
      else
        context.addReport(report);
    }
    context.console().error("nothing was sent to any register: the files or arguments of register " +
                            numbersText(refused) + " cannot be used");
    sayOutcomes(context, command);
    return ExitCode::Usage;
  }
  context.clearReports();

  context.holdPortOpen(true);
  ExitCode series = ExitCode::Done;
  std::string notReachedReason;
  size_t next = 0;
  for (; next < registers.size(); ++next) {
    const int ecr = registers[next];
    if (context.stopRequested()) {
      series = worse(series, ExitCode::Failed);
      notReachedReason = "the run was interrupted before this register";
      break;
    }
    context.beginRegister(ecr, argumentsFor(command, arguments, ecr), registers.size() > 1);
    const ExitCode code = command.run(context);
    context.endRegister(code);
    // A lost device, or a port that cannot be opened, ends the series at once.
    if (context.deviceLost()) {
      series = ExitCode::NoRegister;
      notReachedReason = "the series ended at register " + std::to_string(ecr) + ": " + context.lostReason();
      ++next;
      break;
    }
    // A register that did not answer is one failed register of the series.
    series = worse(series, code == ExitCode::NoRegister ? ExitCode::Failed : code);
  }
  // The journal holds every register asked for (a probe is not journalled).
  const bool journalled = std::string_view(command.name) != "probe";
  for (; next < registers.size(); ++next) {
    const std::vector<std::string> own = argumentsFor(command, arguments, registers[next]);
    context.notReached(registers[next]);
    if (journalled) context.journalNotReached(registers[next], own, notReachedReason);
    if (command.notReached) command.notReached(context, own);
  }
  context.holdPortOpen(false);
  context.disconnect();
  sayOutcomes(context, command);
  return series;
}

}  // namespace ks
