/*
 * Resolves the --changed-from path to one concrete file for a table page, and says whether that
 * file is in full layout. A folder leads to the expected register's member file, while a single
 * file is taken as given and has full layout only if a manifest names it. Full-layout files must
 * then pass the manifest check. A refusal comes back as text in the variant.
 */
#include "cli/ChangedFrom.h"

#include "cli/BackupFolder.h"
#include "cli/TableFiles.h"

namespace ks {

std::variant<ChangedFromFile, std::string> changedFromFile(const CliOptions& options, int page) {
  const std::filesystem::path old = options.changedFrom;
  std::error_code error;
  ChangedFromFile file{old, false};
  if (std::filesystem::is_directory(old, error)) {
    // With --ecr 7 alone the member folder is that of register 7; adding --from-ecr 3 makes it
    // that of register 3.
    const int from = BackupOrigin{options.ecr, options.fromEcr}.expected();
    const std::filesystem::path member = registerFolder(old.string(), from);
    // One register's backup given where the series backup's top folder belongs.
    if (!std::filesystem::is_directory(member, error) &&
        std::filesystem::exists(std::filesystem::symlink_status(old / kManifestName, error)))
      return "--changed-from " + options.changedFrom + ": this folder is the backup of one register (its " +
             std::string(kManifestName) + " is here), not a series backup's top folder; give its file (" +
             (old / backupFileName(page)).string() + ") or the folder that holds " + member.filename().string();
    file = {member / backupFileName(page), true};
  } else if (options.registers.size() > 1)
    return "--changed-from " + options.changedFrom +
           ": with --ecr LIST give the folder of a backup of those registers (OLD/ecr-NN/" + backupFileName(page) +
           " for register NN); one file cannot stand for several registers";
  else
    file.fullLayout = namedByManifest(old);
  if (file.fullLayout)
    if (auto problem = backupFileProblem(file.path, {options.ecr, options.fromEcr}))
      return "--changed-from " + options.changedFrom + ": " + *problem;
  return file;
}

}  // namespace ks
