#include "cli/BackupFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <variant>

#include "cli/TableFiles.h"
#include "files/AtomicFileWrite.h"

namespace ks {
namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::optional<std::string> contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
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
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string extension = lowerCase(entry->path().extension().string());
    for (int page = 0; page < kPageCount; ++page) {
      if (extension != "." + fileExtension(page)) continue;
      std::error_code ignored;
      if (entry->is_regular_file(ignored) && ::access(entry->path().c_str(), R_OK) == 0)
        found.files[size_t(page)].push_back(entry->path());
      else
        found.unreadable.push_back(entry->path());
    }
  }
  std::sort(found.unreadable.begin(), found.unreadable.end());
  return found;
}

namespace {

// The manifest in `folder`: nullopt when there is none, the reason when it
// cannot be read.
std::optional<std::variant<BackupManifest, std::string>> folderManifest(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kManifestName;
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
  const auto text = contentOf(path);
  const auto manifest = text ? parseManifest(*text) : std::nullopt;
  if (!manifest) return path.string() + " cannot be read as a backup's manifest";
  return *manifest;
}

// Why `files` are not the backup's: those of `failed` the backup did not
// read whole, then those that are not the files it wrote.
std::optional<std::string> problemOf(const std::filesystem::path& folder, const BackupManifest& manifest,
                                     const std::vector<std::string>& failed,
                                     const std::vector<std::filesystem::path>& files) {
  if (!failed.empty())
    return "the backup in " + folder.string() + " did not read every table; its manifest names: " + namesText(failed);
  std::vector<std::string> strangers;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    const auto listed = std::find_if(manifest.done.begin(), manifest.done.end(),
                                     [&](const BackupManifest::File& done) { return done.name == name; });
    const auto content = contentOf(file);
    if (listed == manifest.done.end() || !content || contentDigest(*content) != listed->digest)
      strangers.push_back(name);
  }
  if (strangers.empty()) return std::nullopt;
  return "files in " + folder.string() + " are not those of its backup of " + manifest.time + ": " +
         namesText(strangers);
}

}  // namespace

std::optional<std::string> manifestProblem(const std::filesystem::path& folder,
                                           const std::vector<std::filesystem::path>& files) {
  const auto manifest = folderManifest(folder);
  if (!manifest) return std::nullopt;
  if (auto* unreadable = std::get_if<std::string>(&*manifest)) return *unreadable;
  const BackupManifest& read = std::get<BackupManifest>(*manifest);
  return problemOf(folder, read, read.failed, files);
}

std::optional<std::string> backupFileProblem(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const auto manifest = folderManifest(folder);
  if (!manifest) return std::nullopt;
  if (auto* unreadable = std::get_if<std::string>(&*manifest)) return *unreadable;
  const BackupManifest& read = std::get<BackupManifest>(*manifest);
  const std::string name = file.filename().string();
  std::vector<std::string> failed;
  if (std::find(read.failed.begin(), read.failed.end(), name) != read.failed.end()) failed.push_back(name);
  return problemOf(folder, read, failed, {file});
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
  const auto content = contentOf(file);
  return {file.filename().string(), content ? contentDigest(*content) : std::string("unreadable")};
}

std::optional<std::string> writeManifest(const std::filesystem::path& folder, const BackupManifest& manifest) {
  const AtomicWriteResult written = replaceFileAtomically(folder / kManifestName, manifestText(manifest));
  if (written.status == AtomicWriteResult::Status::Ok) return std::nullopt;
  return written.systemError;
}

}  // namespace ks
