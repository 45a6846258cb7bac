#include <algorithm>
#include <ctime>
#include <filesystem>

#include "cli/BackupFolder.h"
#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableFiles.h"
#include "files/LocalTime.h"
#include "workspace/Catalogue.h"

namespace ks {

// The folder is made, and must take the files, before the port opens.
ExitCode checkBackup(CommandContext& context) {
  const std::filesystem::path folder = context.options().arguments.at(0);
  if (context.options().range) return context.usage("--range does not apply to backup: it reads whole tables");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    return context.usage("cannot make folder " + folder.string() + (error ? ": " + error.message() : ""));
  if (auto problem = outputPathError(folder / backupFileName(0))) return context.usage(*problem);
  return ExitCode::Done;
}

namespace {

// The manifest of this backup, and a word on any table file in the folder
// that it did not write (an earlier backup's, which restore then refuses).
// `written`: the files this backup wrote, read whole or with gaps.
ExitCode noteManifest(CommandContext& context, const std::filesystem::path& folder, BackupManifest manifest,
                      const std::vector<std::string>& written) {
  for (int page = 0; page < kPageCount; ++page)
    if (std::none_of(manifest.done.begin(), manifest.done.end(),
                     [&](const BackupManifest::File& done) { return done.name == backupFileName(page); }))
      manifest.failed.push_back(backupFileName(page));
  manifest.time = localTimeText(std::time(nullptr));
  manifest.ecr = context.options().ecr;
  manifest.device = context.portDevice();
  if (auto error = writeManifest(folder, manifest)) {
    context.console().error("the manifest " + (folder / kManifestName).string() + " was not written: " + *error);
    return ExitCode::Failed;
  }
  std::error_code error;
  const FolderTables found = findTableFiles(folder, error);
  std::string older;
  for (const auto& files : found.files)
    for (const auto& file : files)
      if (std::find(written.begin(), written.end(), file.filename().string()) == written.end())
        older += (older.empty() ? "" : ", ") + file.filename().string();
  // A folder, a link to nowhere or a pipe with a table's extension: restore
  // refuses the folder for it too.
  for (const auto& entry : found.unreadable) older += (older.empty() ? "" : ", ") + entry.filename().string();
  if (!older.empty())
    context.console().error("older files, not of this backup, remain in " + folder.string() + ": " + older +
                            "; restore refuses this folder");
  return ExitCode::Done;
}

}  // namespace

// A register not reached keeps what an earlier backup left in its folder:
// said, so that nobody takes it for this run's.
void noteOlderBackup(const CommandContext& context, const std::vector<std::string>& arguments) {
  if (const auto older = olderBackupText(arguments.at(0))) context.console().error(*older);
}

// backup DIR: the eight tables, in page order, one file each named by table,
// and the manifest that tells restore which files this backup wrote. A table
// whose read did not run to the end gets no file, and one read with gaps is
// noted as failed.
ExitCode runBackup(CommandContext& context) {
  if (const ExitCode checked = checkBackup(context); checked != ExitCode::Done) return checked;
  const std::filesystem::path folder = context.options().arguments.at(0);

  for (int page = 0; page < kPageCount; ++page) context.plan("read", page, {(folder / backupFileName(page)).string()});
  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) {
    noteOlderBackup(context, context.options().arguments);
    return connected;
  }
  ExitCode code = ExitCode::Done;
  BackupManifest manifest;
  std::vector<std::string> written;
  std::string withGaps;
  for (int page = 0; page < kPageCount; ++page) {
    const std::filesystem::path file = folder / backupFileName(page);
    const TransferRun run = context.read(page, {file.string()}, [&] { return saveTable(context, page, file); });
    code = worse(code, context.report(run, page, "read", page + 1 < kPageCount));
    const auto outcome = run.result.outcome;
    if (outcome == TransferOutcome::Completed || outcome == TransferOutcome::CompletedWithGaps) {
      // A table whose file cannot be saved is one the manifest calls failed;
      // the other tables are still backed up.
      code = worse(code, run.saved);
      if (run.saved != ExitCode::Done) continue;
      warnUnwritable(context, page, file);
      written.push_back(file.filename().string());
      if (outcome == TransferOutcome::Completed)
        manifest.done.push_back(manifestEntry(file));
      else
        withGaps += (withGaps.empty() ? "" : ", ") + file.filename().string();
    }
    if (!context.goesOn(run)) break;
  }
  context.disconnect();
  // A backup that replaced no file (stopped before its first table was
  // saved) leaves an earlier backup's folder whole, manifest and all.
  if (written.empty())
    noteOlderBackup(context, {folder.string()});
  else
    code = worse(code, noteManifest(context, folder, manifest, written));
  if (code == ExitCode::Done)
    context.console().note("all eight tables of register " + std::to_string(context.options().ecr) + " saved in " +
                           folder.string());
  else if (written.empty())
    context.console().error("no table saved in " + folder.string());
  else
    context.console().error(std::to_string(manifest.done.size()) + " of the eight tables saved whole in " +
                            folder.string() +
                            (withGaps.empty() ? std::string()
                                              : "; saved with gaps (the records not read are empty rows): " + withGaps) +
                            (manifest.done.size() < size_t(kPageCount) ? "; restore refuses this folder" : ""));
  return code;
}

}  // namespace ks
