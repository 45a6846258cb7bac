#include <algorithm>
#include <filesystem>
#include <vector>

#include "cli/BackupFolder.h"
#include "cli/CommandContext.h"
#include "cli/Commands.h"
#include "cli/TableFiles.h"
#include "workspace/Catalogue.h"

namespace ks {

namespace {

// DIR, or with --from-ecr N its ecr-NN folder when DIR is a series backup's.
std::filesystem::path restoreFolder(const CommandContext& context) {
  const std::filesystem::path given = context.options().arguments.at(0);
  if (context.options().fromEcr == 0) return given;
  return registerBackupFolder(given, {context.options().ecr, context.options().fromEcr});
}

// Parallel lists: names[i] is the file loaded for pages[i]. Both grow together, in ascending page
// order.
struct RestoreFiles {
  std::vector<int> pages;
  std::vector<std::string> names;
};

// Every table file in DIR, loaded into the workspace and checked; Usage after
// saying why one cannot be used.
ExitCode loadRestoreFiles(CommandContext& context, RestoreFiles& files) {
  const std::filesystem::path folder = restoreFolder(context);
  if (context.options().range) return context.usage("--range does not apply to restore: it writes whole tables");
  std::error_code error;
  const FolderTables found = findTableFiles(folder, error);
  if (error) return context.usage("cannot read folder " + folder.string() + ": " + error.message());
  if (!found.unreadable.empty()) {
    std::string names;
    for (const auto& entry : found.unreadable) names += (names.empty() ? "" : ", ") + entry.string();
    return context.usage("these entries of " + folder.string() + " have a table's extension but cannot be read " +
                         "as files (a folder, a broken link, a pipe or no permission): " + names);
  }
  std::vector<std::filesystem::path> all;
  for (const auto& files : found.files) all.insert(all.end(), files.begin(), files.end());
  const BackupOrigin origin{context.options().ecr, context.options().fromEcr};
  if (auto problem = manifestProblem(folder, all, origin)) return context.usage(*problem + "; nothing was sent");

  std::vector<int>& pages = files.pages;
  std::vector<std::string>& names = files.names;
  for (int page = 0; page < kPageCount; ++page) {
    std::vector<std::filesystem::path> files = found.files[size_t(page)];
    if (files.empty()) continue;
    if (files.size() > 1) {
      std::sort(files.begin(), files.end());
      std::string names;
      for (const auto& file : files) names += (names.empty() ? "" : ", ") + file.filename().string();
      return context.usage(folder.string() + " holds more than one file for the " + tableInfo(page).name +
                           " table: " + names);
    }
    if (const ExitCode loaded = loadTable(context, page, files.front()); loaded != ExitCode::Done) return loaded;
    if (const ExitCode checked = checkWritable(context, page, files.front()); checked != ExitCode::Done) return checked;
    pages.push_back(page);
    names.push_back(files.front().string());
  }
  if (pages.empty()) {
    // The top folder of a series backup holds the registers' folders.
    const std::string own = registerFolder(folder.string(), context.options().ecr);
    std::error_code error;
    if (std::filesystem::is_directory(own, error))
      return context.usage(folder.string() + " holds no table file: it is a series backup; give " + own +
                           " (or --from-ecr N for another register's)");
    return context.usage(folder.string() + " holds no table file (ks740ctl tables lists the extensions)");
  }
  return ExitCode::Done;
}

}  // namespace

// Fills the workspace but drops the list of files, and does not touch the port. runRestore() loads
// everything again and does not depend on this having run.
ExitCode checkRestore(CommandContext& context) {
  RestoreFiles files;
  return loadRestoreFiles(context, files);
}

// restore DIR: every table file in DIR, in page order. All files are loaded
// and checked before the port is opened; one bad file, or two files for one
// table, and nothing is sent.
ExitCode runRestore(CommandContext& context) {
  RestoreFiles files;
  if (const ExitCode loaded = loadRestoreFiles(context, files); loaded != ExitCode::Done) return loaded;
  const std::filesystem::path folder = restoreFolder(context);
  const std::vector<int>& pages = files.pages;
  const std::vector<std::string>& names = files.names;

  for (size_t i = 0; i < pages.size(); ++i) context.plan("write", pages[i], {names[i]});
  if (const ExitCode connected = context.connect(); connected != ExitCode::Done) return connected;
  ExitCode code = ExitCode::Done;
  size_t written = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const int page = pages[i];
    const TransferRun run = context.write(page, {names[i]});
    code = worse(code, context.report(run, page, "written", i + 1 < pages.size()));
    if (run.result.outcome == TransferOutcome::Completed) ++written;
    if (!context.goesOn(run)) break;
  }
  context.disconnect();
  const auto time = backupTime(folder);
  const std::string summary = std::to_string(written) + " of " + std::to_string(pages.size()) +
                              " table files from " + folder.string() +
                              (time ? " (the backup of " + *time + ")" : std::string()) +
                              " written in full into register " +
                              std::to_string(context.options().ecr);
  if (code == ExitCode::Done)
    context.console().note(summary);
  else
    context.console().error(summary);
  return code;
}

}  // namespace ks
