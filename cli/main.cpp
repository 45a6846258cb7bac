// ks740ctl: the command-line companion of the window program. Everything it
// does on the line, with the records and with the files goes through the
// same layers as the window.

#include <QCoreApplication>
#include <cstdio>

#include "cli/CliOptions.h"
#include "cli/CommandContext.h"
#include "cli/CommandTable.h"
#include "cli/InterruptFlag.h"
#include "cli/Usage.h"

int main(int argc, char* argv[]) {
  // Qt Serial Port and the password setting (QSettings) want an application.
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(KS740_VERSION));

  const ks::ParsedCommandLine parsed = ks::parseCommandLine(ks::commandLineArguments(argc, argv));
  switch (parsed.outcome) {
    case ks::ParsedCommandLine::Outcome::Help:
      std::fputs(ks::usageText().c_str(), stdout);
      return ks::exitStatus(ks::ExitCode::Done);
    case ks::ParsedCommandLine::Outcome::Version:
      std::printf("ks740ctl %s\n", KS740_VERSION);
      return ks::exitStatus(ks::ExitCode::Done);
    case ks::ParsedCommandLine::Outcome::Error:
      std::fprintf(stderr, "ks740ctl: %s\n", parsed.error.c_str());
      return ks::exitStatus(ks::ExitCode::Usage);
    case ks::ParsedCommandLine::Outcome::Run:
      break;
  }

  ks::installInterruptHandlers(!parsed.options.quiet);
  ks::CommandContext context(parsed.options);
  return ks::exitStatus(ks::findCommand(parsed.options.command)->run(context));
}
