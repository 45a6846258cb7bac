// ks740ctl: the command-line companion of the window program. Everything it
// does on the line, with the records and with the files goes through the
// same layers as the window.

#include <QCoreApplication>
#include <cstdio>

#include "cli/CliOptions.h"
#include "cli/CommandContext.h"
#include "cli/CommandTable.h"
#include "cli/InterruptFlag.h"
#include "cli/JsonReport.h"
#include "cli/RegisterSeries.h"
#include "cli/Usage.h"

int main(int argc, char* argv[]) {
  // Qt Serial Port and the password setting (QSettings) want an application.
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(KS740_VERSION));

  const QStringList arguments = ks::commandLineArguments(argc, argv);
  const ks::ParsedCommandLine parsed = ks::parseCommandLine(arguments);
  switch (parsed.outcome) {
    case ks::ParsedCommandLine::Outcome::Help:
      std::fputs(ks::usageText().c_str(), stdout);
      return ks::exitStatus(ks::ExitCode::Done);
    case ks::ParsedCommandLine::Outcome::Version:
      std::printf("ks740ctl %s\n", KS740_VERSION);
      return ks::exitStatus(ks::ExitCode::Done);
    case ks::ParsedCommandLine::Outcome::Error:
      std::fprintf(stderr, "ks740ctl: %s\n", parsed.error.c_str());
      // A script that asked for JSON gets it, with the message.
      if (arguments.contains(QStringLiteral("--json")) || arguments.contains(QStringLiteral("-json")))
        std::fputs(ks::jsonUsageError(parsed.error).c_str(), stdout);
      return ks::exitStatus(ks::ExitCode::Usage);
    case ks::ParsedCommandLine::Outcome::Run:
      break;
  }

  ks::installInterruptHandlers(!parsed.options.quiet);
  const ks::CliOptions& options = parsed.options;
  const ks::CommandSpec& command = *ks::findCommand(options.command);
  ks::ExitCode code;
  std::string port;
  std::vector<ks::RegisterReport> reports;
  std::vector<ks::FileNote> fileNotes;
  {
    ks::CommandContext context(options);
    code = options.registers.empty() || !command.severalRegisters ? ks::runForOneRegister(context, command)
                                                                   : ks::runForEachRegister(context, command);
    context.disconnect();
    port = context.portDevice().empty() ? options.port : context.portDevice();
    reports = context.reports();
    fileNotes = context.fileNotes();
  }
  if (options.json && !command.ownJson) std::fputs(ks::jsonReport(options.command, port, code, reports, fileNotes).c_str(), stdout);
  return ks::exitStatus(code);
}
