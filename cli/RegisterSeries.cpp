#include "cli/RegisterSeries.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandContext.h"
#include "cli/CommandTable.h"
#include "cli/TableFiles.h"

namespace ks {
namespace {

// The folder of one register below the DIR of backup and restore.
std::string registerFolder(const std::string& folder, int ecr) {
  char name[8];
  std::snprintf(name, sizeof name, "ecr-%02d", ecr);
  return folder + "/" + name;
}

const char* outcomeText(const RegisterReport& report) {
  if (!report.answered && report.exit == ExitCode::NoRegister) return "did not answer";
  switch (report.exit) {
    case ExitCode::Done: return "done";
    case ExitCode::Failed: return "failed";
    case ExitCode::Usage: return "refused";
    case ExitCode::NoRegister: return "did not answer";
  }
  return "failed";
}

std::string numbersText(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text.empty() ? "none" : text;
}

}  // namespace

ExitCode runForOneRegister(CommandContext& context, const CommandSpec& command) {
  context.beginRegister(context.options().ecr, context.options().arguments);
  const ExitCode code = command.run(context);
  context.endRegister(code);
  return code;
}

ExitCode runForEachRegister(CommandContext& context, const CommandSpec& command) {
  const std::vector<std::string> arguments = context.options().arguments;
  const bool ownFolder = std::string_view(command.name) == "backup" || std::string_view(command.name) == "restore";
  context.holdPortOpen(true);
  ExitCode series = ExitCode::Done;
  for (int ecr : context.options().registers) {
    if (context.stopRequested()) {
      series = worse(series, ExitCode::Failed);
      break;
    }
    std::vector<std::string> own = arguments;
    if (ownFolder) own.at(0) = registerFolder(arguments.at(0), ecr);
    context.beginRegister(ecr, own);
    const ExitCode code = command.run(context);
    context.endRegister(code);
    if (code == ExitCode::NoRegister && !context.portOpen()) {
      series = ExitCode::NoRegister;
      break;
    }
    // A register that did not answer is one failed register of the series.
    series = worse(series, code == ExitCode::NoRegister ? ExitCode::Failed : code);
  }
  context.holdPortOpen(false);
  context.disconnect();

  std::vector<int> answered, silent;
  for (const RegisterReport& report : context.reports()) {
    (report.answered ? answered : silent).push_back(report.ecr);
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
  return series;
}

}  // namespace ks
