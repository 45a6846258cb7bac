/*
 * Tests OLD on disk: a folder leads to the register's own subfolder, anything else is taken as the
 * file itself.
 */
#include "cli/ChangedFrom.h"

#include "cli/TableFiles.h"

namespace ks {

std::variant<std::filesystem::path, std::string> changedFromFile(const CliOptions& options, int page) {
  const std::filesystem::path old = options.changedFrom;
  std::error_code error;
  if (std::filesystem::is_directory(old, error))
    return std::filesystem::path(registerFolder(old.string(), options.ecr)) / backupFileName(page);
  if (options.registers.size() > 1)
    return "--changed-from " + options.changedFrom +
           ": with --ecr LIST give the folder of a backup of those registers (OLD/ecr-NN/" + backupFileName(page) +
           " for register NN); one file cannot stand for several registers";
  // A missing path also gets here, since is_directory is false for it.
  return old;
}

}  // namespace ks
