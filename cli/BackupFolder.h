#pragma once
// The folder of a backup and of a restore: which entries in it are table
// files, and whether they are one whole backup by the manifest that backup
// wrote beside them (files/BackupManifest.h).

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/BackupManifest.h"
#include "workspace/Catalogue.h"

namespace ks {

struct FolderTables {
  // By page: every plain file whose extension, in any letter case, is the
  // table's.
  std::array<std::vector<std::filesystem::path>, kPageCount> files;
  // Entries with a table extension that cannot be read as a file: a broken
  // link, a folder, a pipe, a file without read permission.
  std::vector<std::filesystem::path> unreadable;
};

FolderTables findTableFiles(const std::filesystem::path& folder, std::error_code& error);

// Why `files` in `folder` are not one whole backup by the folder's manifest:
// the manifest says a table failed, or a file is not the one the backup wrote.
// nullopt when they are, or when there is no manifest (a folder of the
// user's own files).
std::optional<std::string> manifestProblem(const std::filesystem::path& folder,
                                           const std::vector<std::filesystem::path>& files);

// Whether `file` is a table file of a backup: the manifest in its folder
// names it, as written or as failed.
bool namedByManifest(const std::filesystem::path& file);

// Why `file`, a table file of a backup, does not stand for what its register
// held: the manifest marks its table failed (its read failed or had gaps), or
// the file is not the one the backup wrote. The texts are manifestProblem's.
std::optional<std::string> backupFileProblem(const std::filesystem::path& file);

// The manifest's entry for a table file the backup wrote.
BackupManifest::File manifestEntry(const std::filesystem::path& file);

// Writes the manifest into `folder`; the reason when it cannot be written.
std::optional<std::string> writeManifest(const std::filesystem::path& folder, const BackupManifest& manifest);

}  // namespace ks
