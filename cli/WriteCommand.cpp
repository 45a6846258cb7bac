/*
 * Carries out the write command in two halves that share one CommandContext. checkWrite resolves
 * the table, loads the file and vets it, and leaves at the first step that does not answer Done.
 * runWrite starts with that check, then announces the plan, connects, sends, disconnects and
 * reports. What the check loads into the context is what the later steps work on, so the order
 * cannot be changed.
 */
#include <filesystem>

#include "cli/ChangedFrom.h"
#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableArgument.h"
#include "cli/TableFiles.h"
#include "workspace/Catalogue.h"

namespace ks {

// The file is loaded and every record it sends is encoded before the port is
// opened: a bad file is refused with nothing sent.
ExitCode checkWrite(CommandContext& context) {
  // at() throws when an argument is missing, so both the table and the file must be present before
  // this is called.
  const std::string& tableArgument = context.options().arguments.at(0);
  const std::filesystem::path file = context.options().arguments.at(1);
  const auto page = tablePage(tableArgument);
  if (!page) return context.usage(unknownTableText(tableArgument));
  if (auto error = context.rangeError(*page)) return context.usage(*error);
  if (const ExitCode loaded = loadTable(context, *page, file); loaded != ExitCode::Done) return loaded;
  // Every row of the file in the range says what its record must hold: an
  // only-changed write sends a row not remembered, as a plain write would.
  markFileRowsStated(context, *page);
  if (const ExitCode checked = checkWritable(context, *page, file); checked != ExitCode::Done) return checked;
  if (context.options().changed)
    if (auto error = onlyChangedPageError("--changed", *page)) return context.usage(*error);
  // Without a reference file the check ends here. With one, its records are loaded last, after the
  // file to be written has passed.
  if (context.options().changedFrom.empty()) return ExitCode::Done;
  const auto old = changedFromFile(context.options(), *page);
  // The variant holds either an error text or the reference. Returning on the text is what lets
  // the std::get below succeed.
  if (auto* error = std::get_if<std::string>(&old)) return context.usage(*error);
  const ChangedFromFile& reference = std::get<ChangedFromFile>(old);
  return loadRegisterCopy(context, *page, reference.path, reference.fullLayout);
}

// write TABLE FILE.
ExitCode runWrite(CommandContext& context) {
  if (const ExitCode checked = checkWrite(context); checked != ExitCode::Done) return checked;
  // Dereferenced without a test: checkWrite gives Done only after tablePage found a page for this
  // same argument.
  const int page = *tablePage(context.options().arguments.at(0));
  const std::filesystem::path file = context.options().arguments.at(1);

  // The plan names the table file first, then the register copy when there is one.
  std::vector<std::string> files = {file.string()};
  if (!context.registerCopyFile().empty()) files.push_back(context.registerCopyFile());
  context.plan("write", page, files);
  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  const TransferRun run = context.write(page, {file.string()});
  context.disconnect();

  // This code is what the command returns; the notes below add text but never change it.
  const ExitCode code = context.report(run, page, "written");
  const std::string& old = context.registerCopyFile();
  // With 2 records transferred, 98 unchanged and 1 not known, the note ends "2 changed records
  // sent, 98 unchanged (as remembered), 1 not known and not sent". It is printed whatever the code
  // is, so a failed run still tells its counts.
  if (!old.empty() || context.options().changed)
    context.console().note(std::string(tableInfo(page).name) + ": " + std::to_string(run.result.transferred.size()) +
                           " changed records sent, " + std::to_string(run.result.unchanged) + " unchanged (as " +
                           (old.empty() ? std::string("remembered") : "in " + old) + ")" +
                           (run.result.notKnown > 0
                                ? ", " + std::to_string(run.result.notKnown) + " not known and not sent"
                                : std::string()));
  if (code == ExitCode::Done)
    context.console().note(file.string() + " written into the " + tableInfo(page).name + " table of register " +
                           std::to_string(context.options().ecr));
  return code;
}

}  // namespace ks
