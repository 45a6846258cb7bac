/*
 * Ties the table files in a folder to the manifest of the backup that wrote them, so that a
 * restore can refuse a mixed, partial or foreign set. Writing goes through manifestEntry, which
 * takes a digest of each saved file, and then writeManifest. Checking reads the manifest afresh on
 * each call, compares its register number, and then holds names and digests against the files on
 * disk. No state is kept between calls. The checks return nullopt when they find nothing to object
 * to, and otherwise a text meant for the user.
 */
#include "cli/BackupFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <variant>

#include "cli/TableFiles.h"
#include "files/AtomicFileWrite.h"
#include "files/FileBytes.h"

namespace ks {
namespace {

std::string lowerCase(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold in a non-ASCII name.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::optional<std::string> contentOf(const std::filesystem::path& file) {
  FileBytes read = readFileBytes(file);
  // Any status but Ok gives nullopt, so callers cannot tell a file that is too large from one that
  // does not open.
  if (read.status != FileBytes::Status::Ok) return std::nullopt;
  return std::move(read.bytes);
}

std::string namesText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

FolderTables findTableFiles(const std::filesystem::path& folder, std::error_code& error) {
  FolderTables found;
  // increment(error) rather than a range-for: the range-for's ++ throws on a
  // read error in the middle of the folder.
  std::filesystem::directory_iterator entry(folder, error);
  // A failed open or increment sets `error` and ends the loop. What was found up to then is still
  // returned, so a caller that needs the whole folder must look at `error` as well.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string extension = lowerCase(entry->path().extension().string());
    for (int page = 0; page < kPageCount; ++page) {
      // The extension alone picks the page, whatever the case of its letters, so one page can
      // collect several files.
      if (extension != "." + fileExtension(page)) continue;
      // A separate error code: a failure on one entry, such as a link to nowhere, must not end the
      // walk through `error`. That entry goes to `unreadable` instead.
      std::error_code ignored;
      if (entry->is_regular_file(ignored) && ::access(entry->path().c_str(), R_OK) == 0)
        found.files[size_t(page)].push_back(entry->path());
      else
        found.unreadable.push_back(entry->path());
    }
  }
  // Only this list is sorted. Those in `files` keep the directory's own order, which is
  // unspecified.
  std::sort(found.unreadable.begin(), found.unreadable.end());
  return found;
}

namespace {

// The manifest in `folder`: nullopt when there is none, the reason when it
// cannot be read. Read as a table file is: a pipe or a device in its place is
// refused, not waited on or read without end.
std::optional<std::variant<BackupManifest, std::string>> folderManifest(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kManifestName;
  std::error_code error;
  // symlink_status does not follow links, so a manifest that is a link to nowhere counts as
  // present and reaches the read below, rather than passing for a folder without a manifest.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
  const FileBytes read = readFileBytes(path);
  if (read.status == FileBytes::Status::CannotOpen)
    return path.string() + " cannot be read as a backup's manifest: " + read.systemError;
  if (read.status == FileBytes::Status::TooLarge)
    return path.string() + " cannot be read as a backup's manifest: it is " + std::to_string(read.size) +
           " bytes, far more than a manifest holds";
  std::string why;
  const auto manifest = parseManifest(read.bytes, &why);
  if (!manifest) return path.string() + " cannot be read as a backup's manifest: " + why;
  return *manifest;
}

// A backup is written into the register it was read from, unless the user
// says which register's backup it is (--from-ecr): a folder of register 2
// under the name of register 1 must not reach register 1 unnoticed.
std::optional<std::string> registerProblem(const std::filesystem::path& folder, const BackupManifest& manifest,
                                           const BackupOrigin& origin) {
  if (manifest.ecr == origin.expected()) return std::nullopt;
  const std::string held = std::to_string(manifest.ecr);
  const std::string target = std::to_string(origin.ecr);
  // Zero means that --from-ecr was not given. Only then does the text below suggest it: with --ecr
  // 1 and a manifest of register 2, it proposes --ecr 1 --from-ecr 2.
  if (origin.fromEcr != 0)
    return folder.string() + " holds a backup of register " + held + " (so says its manifest), not of register " +
           std::to_string(origin.fromEcr) + " as --from-ecr says";
  return folder.string() + " holds a backup of register " + held + " (so says its manifest), not of register " +
         target + "; to use it for register " + target + " all the same, give --ecr " + target + " --from-ecr " +
         held;
}

// Why `files` are not the backup's: those of `failed` the backup did not
// read whole, then those that are not the files it wrote.
std::optional<std::string> problemOf(const std::filesystem::path& folder, const BackupManifest& manifest,
                                     const std::vector<std::string>& failed,
                                     const std::vector<std::filesystem::path>& files) {
  // Tables that failed come first and end the check, so no file is read for its digest in that
  // case.
  if (!failed.empty())
    return "the backup in " + folder.string() + " did not read every table; its manifest names: " + namesText(failed);
  std::vector<std::string> strangers;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const auto listed = std::find_if(manifest.done.begin(), manifest.done.end(),
                                     [&](const BackupManifest::File& done) { return done.name == name; });
    const auto content = contentOf(file);
    // The order of the tests matters: `listed` and `content` are dereferenced only once both are
    // known to be there. A file with a listed name but changed bytes is as much a stranger as one
    // never listed.
    if (listed == manifest.done.end() || !content || contentDigest(*content) != listed->digest)
      strangers.push_back(name);
  }
  if (strangers.empty()) return std::nullopt;
  return "files in " + folder.string() + " are not those of its backup of " + manifest.time + ": " +
         namesText(strangers);
}

// The files the manifest names as written that are not among `files`.
std::optional<std::string> missingProblem(const std::filesystem::path& folder, const BackupManifest& manifest,
                                          const std::vector<std::filesystem::path>& files) {
  // Names only are compared here; the contents are left to problemOf.
  std::vector<std::string> missing;
  for (const BackupManifest::File& done : manifest.done)
    if (std::none_of(files.begin(), files.end(),
                     [&](const std::filesystem::path& file) { return file.filename() == done.name; }))
      missing.push_back(done.name);
  if (missing.empty()) return std::nullopt;
  return "files of the backup of " + manifest.time + " in " + folder.string() + " are missing: " +
         namesText(missing);
}

}  // namespace

std::filesystem::path registerBackupFolder(const std::filesystem::path& folder, const BackupOrigin& origin) {
  std::error_code error;
  const std::filesystem::path member = registerFolder(folder.string(), origin.expected());
  // A manifest in the folder itself wins over a register's subfolder. With neither, the folder
  // comes back as given.
  if (std::filesystem::exists(std::filesystem::symlink_status(folder / kManifestName, error))) return folder;
  return std::filesystem::is_directory(member, error) ? member : folder;
}

std::optional<std::string> manifestProblem(const std::filesystem::path& folder,
                                           const std::vector<std::filesystem::path>& files,
                                           const BackupOrigin& origin) {
  const auto manifest = folderManifest(folder);
  // Without a manifest there is nothing to compare with, and the result is the same nullopt as for
  // files that match.
  if (!manifest) return std::nullopt;
  if (auto* unreadable = std::get_if<std::string>(&*manifest)) return *unreadable;
  const BackupManifest& read = std::get<BackupManifest>(*manifest);
  if (auto problem = registerProblem(folder, read, origin)) return problem;
  // One failed table refuses the whole folder, even if the files at hand are all intact. The
  // register is checked before this, and missing files before contents.
  if (!read.failed.empty()) return problemOf(folder, read, read.failed, files);
  if (auto problem = missingProblem(folder, read, files)) return problem;
  return problemOf(folder, read, {}, files);
}

std::optional<std::string> backupFileProblem(const std::filesystem::path& file, const BackupOrigin& origin) {
  // A bare name such as "articles.art" has an empty parent path, which stands for the current
  // folder.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const auto manifest = folderManifest(folder);
  if (!manifest) return std::nullopt;
  if (auto* unreadable = std::get_if<std::string>(&*manifest)) return *unreadable;
  const BackupManifest& read = std::get<BackupManifest>(*manifest);
  if (auto problem = registerProblem(folder, read, origin)) return problem;
  const std::string name = file.filename().string();
  std::vector<std::string> failed;
  // Only this file's own failure counts, unlike in manifestProblem: a backup in which another
  // table failed can still supply this one.
  if (std::find(read.failed.begin(), read.failed.end(), name) != read.failed.end()) failed.push_back(name);
  return problemOf(folder, read, failed, {file});
}

std::optional<std::string> backupTime(const std::filesystem::path& folder) {
  const auto manifest = folderManifest(folder);
  const auto* read = manifest ? std::get_if<BackupManifest>(&*manifest) : nullptr;
  // No manifest and an unreadable one both give nullopt, which sends olderBackupText on to list
  // the table files.
  if (!read) return std::nullopt;
  return read->time;
}

std::optional<std::string> olderBackupText(const std::filesystem::path& folder) {
  if (const auto time = backupTime(folder))
    return folder.string() + " still holds an older backup, of " + *time + ", not one of this run";
  std::error_code error;
  // The error is not looked at: a folder that does not exist yields no names, and so no text.
  const FolderTables found = findTableFiles(folder, error);
  std::vector<std::string> names;
  for (const auto& files : found.files)
    for (const auto& file : files) names.push_back(file.filename().string());
  if (names.empty()) return std::nullopt;
  return folder.string() + " still holds older table files, not of this run: " + namesText(names);
}

bool namedByManifest(const std::filesystem::path& file) {
  const auto manifest = folderManifest(file.parent_path().empty() ? "." : file.parent_path());
  if (!manifest) return false;
  const auto* read = std::get_if<BackupManifest>(&*manifest);
  if (!read) return true;  // a manifest there, unreadable: backupFileProblem says so
  const std::string name = file.filename().string();
  return std::find(read->failed.begin(), read->failed.end(), name) != read->failed.end() ||
         std::any_of(read->done.begin(), read->done.end(),
                     [&](const BackupManifest::File& done) { return done.name == name; });
}

BackupManifest::File manifestEntry(const std::filesystem::path& file) {
  // Read back from disk, so the table must already be saved when this is called. If the read
  // fails, the entry stays in the manifest with a word in place of the digest.
  const auto content = contentOf(file);
  return {file.filename().string(), content ? contentDigest(*content) : std::string("unreadable")};
}

std::optional<std::string> writeManifest(const std::filesystem::path& folder, const BackupManifest& manifest) {
  const AtomicWriteResult written = replaceFileAtomically(folder / kManifestName, manifestText(manifest));
  // The result is inverted from a success flag: nullopt means written, a text is the system's
  // reason for the failure.
  if (written.status == AtomicWriteResult::Status::Ok) return std::nullopt;
  return written.systemError;
}

}  // namespace ks
