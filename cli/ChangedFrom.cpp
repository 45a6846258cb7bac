#include "cli/ChangedFrom.h"

#include "cli/BackupFolder.h"
#include "cli/TableFiles.h"

namespace ks {

std::variant<ChangedFromFile, std::string> changedFromFile(const CliOptions& options, int page) {
  const std::filesystem::path old = options.changedFrom;
  std::error_code error;
  ChangedFromFile file{old, false};
  if (std::filesystem::is_directory(old, error))
    file = {std::filesystem::path(registerFolder(old.string(), options.ecr)) / backupFileName(page), true};
  else if (options.registers.size() > 1)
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
