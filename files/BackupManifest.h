#pragma once
// The manifest a backup writes beside its table files, so that a restore
// can tell a whole backup from a folder that mixes two, or one whose backup
// failed. A text file:
//
//   ks740cfg backup
//   time 2026-12-16T10:04:31+0200
//   register 3
//   device /dev/ttyUSB0
//   done articles.art 9f3c0d1e2a4b5c6d
//   failed departments.otd
//
// "done" names each table file the backup wrote, with a digest of its
// content; "failed" each table whose read did not run to the end (its file,
// if there is one, is older).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

inline constexpr std::string_view kManifestName = "backup.manifest";

struct BackupManifest {
  std::string time;
  int ecr = 0;
  std::string device;
  struct File {
    std::string name;
    std::string digest;
  };
  std::vector<File> done;
  std::vector<std::string> failed;
};

std::string manifestText(const BackupManifest& manifest);
// nullopt for a text that is not a manifest: a line that is none of the
// above, a time, register or device line given twice, a file that is not a
// plain name in the backup's folder (a "/" in it, "." or "..") or is named
// twice. Then `why` (when given) says which line and why.
std::optional<BackupManifest> parseManifest(std::string_view text, std::string* why = nullptr);

// The digest of a table file's content, as the manifest notes it: 64-bit
// FNV-1a in hexadecimal, enough to tell one backup's file from another's.
std::string contentDigest(std::string_view content);

}  // namespace ks
