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

// Whose backup a folder must be: that of the register written to (`ecr`),
// or, when the user says so, that of register `fromEcr`.
struct BackupOrigin {
  int ecr = 0;
  int fromEcr = 0;  // 0: not given
  int expected() const { return fromEcr != 0 ? fromEcr : ecr; }
};

// The folder that holds the backup of register `origin.expected()` under
// `folder`: its ecr-NN folder when `folder` is the top folder of a series
// backup (no manifest of its own, an ecr-NN folder in it), `folder` itself
// otherwise.
std::filesystem::path registerBackupFolder(const std::filesystem::path& folder, const BackupOrigin& origin);

// Why `files` in `folder` are not one whole backup of the register `origin`
// expects, by the folder's manifest: the manifest cannot be read (a pipe or a
// device in its place is refused unread), names another register, says a
// table failed, names a file that is missing, or a file is not the one the
// backup wrote. nullopt when they are, or when there is no manifest (a folder
// of the user's own files).
std::optional<std::string> manifestProblem(const std::filesystem::path& folder,
                                           const std::vector<std::filesystem::path>& files,
                                           const BackupOrigin& origin);

// The time of the backup in `folder`, by its manifest; nullopt when it has
// none that can be read.
std::optional<std::string> backupTime(const std::filesystem::path& folder);

// What a backup that did not reach its register says of `folder`: that it
// still holds an older backup (of the time its manifest gives) or older table
// files, not this run's. nullopt when it holds neither.
std::optional<std::string> olderBackupText(const std::filesystem::path& folder);

// Whether `file` is a table file of a backup: the manifest in its folder
// names it, as written or as failed.
bool namedByManifest(const std::filesystem::path& file);

// Why `file`, a table file of a backup, does not stand for what the register
// `origin` expects holds: the manifest names another register, marks its
// table failed (its read failed or had gaps), or the file is not the one the
// backup wrote. The texts are manifestProblem's.
std::optional<std::string> backupFileProblem(const std::filesystem::path& file, const BackupOrigin& origin);

// The manifest's entry for a table file the backup wrote.
BackupManifest::File manifestEntry(const std::filesystem::path& file);

// Writes the manifest into `folder`; the reason when it cannot be written.
std::optional<std::string> writeManifest(const std::filesystem::path& folder, const BackupManifest& manifest);

}  // namespace ks
