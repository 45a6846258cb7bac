#include <filesystem>

#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableFiles.h"
#include "workspace/Catalogue.h"

namespace ks {

// backup DIR: the eight tables, in page order, one file each named by table.
// A table whose read did not run to the end gets no file.
ExitCode runBackup(CommandContext& context) {
  const std::filesystem::path folder = context.options().arguments.at(0);
  if (context.options().range) return context.usage("--range does not apply to backup: it reads whole tables");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    return context.usage("cannot make folder " + folder.string() + (error ? ": " + error.message() : ""));
  if (auto problem = outputPathError(folder / backupFileName(0))) return context.usage(*problem);

  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  ExitCode code = ExitCode::Done;
  int saved = 0;
  for (int page = 0; page < kPageCount; ++page) {
    const TransferRun run = context.read(page, {(folder / backupFileName(page)).string()});
    code = worse(code, context.report(run, page, "read", page + 1 < kPageCount));
    const auto outcome = run.result.outcome;
    if (outcome == TransferOutcome::Completed || outcome == TransferOutcome::CompletedWithGaps) {
      const ExitCode savedCode = saveTable(context, page, folder / backupFileName(page));
      code = worse(code, savedCode);
      if (savedCode != ExitCode::Done) break;
      ++saved;
    }
    if (!context.goesOn(run)) break;
  }
  context.disconnect();
  if (code == ExitCode::Done)
    context.console().note("all eight tables of register " + std::to_string(context.options().ecr) + " saved in " +
                           folder.string());
  else
    context.console().error(std::to_string(saved) + " of the eight tables saved in " + folder.string());
  return code;
}

}  // namespace ks
