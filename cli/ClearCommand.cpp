#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableArgument.h"
#include "cli/TableFiles.h"
#include "transfer/OperatorPasswordSettings.h"
#include "workspace/Catalogue.h"

namespace ks {

namespace {

constexpr int kOperatorsPage = 1;

// The clear of the operators table writes the default passwords of the
// setting; a broken setting is refused before the port is opened.
std::optional<OperatorPasswords> passwordsFor(CommandContext& context, int page) {
  if (page != kOperatorsPage) return initialOperatorPasswords();
  try {
    return OperatorPasswordSettings::load();
  } catch (const InvalidOperatorPassword& error) {
    context.usage(describeInEnglish(error) + "; nothing was sent");
    return std::nullopt;
  }
}

}  // namespace

// The table must be a grid table, and the operators' default passwords a
// setting that can be used.
ExitCode checkClear(CommandContext& context) {
  const std::string& tableArgument = context.options().arguments.at(0);
  const auto page = tablePage(tableArgument);
  if (!page) return context.usage(unknownTableText(tableArgument));
  if (!isGridPage(*page))
    return context.usage(std::string(tableInfo(*page).name) +
                         " is a parameter table; clear works on articles, operators, payments, departments and header");
  if (context.options().range) return context.usage("--range does not apply to clear: it covers the whole table");
  return passwordsFor(context, *page) ? ExitCode::Done : ExitCode::Usage;
}

// clear TABLE: the window's clear, over the whole grid table. Running the
// command is the confirmation. A record refused ten times is given up and
// the clear goes on, whatever --on-error says.
ExitCode runClear(CommandContext& context) {
  if (const ExitCode checked = checkClear(context); checked != ExitCode::Done) return checked;
  const int page = *tablePage(context.options().arguments.at(0));
  const auto passwords = passwordsFor(context, page);
  if (!passwords) return ExitCode::Usage;

  context.plan("clear", page);
  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  const TransferRun run = context.clear(page, *passwords);
  context.disconnect();

  const ExitCode code = context.report(run, page, "cleared");
  if (code == ExitCode::Done)
    context.console().note(std::string(tableInfo(page).name) + " table of register " +
                           std::to_string(context.options().ecr) + " cleared");
  return code;
}

}  // namespace ks
