/*
 * Writes a backup's manifest as lines of a key and a value, reads such a text back strictly, and
 * computes the digests it lists. After the fixed first line the parser takes keys in any order,
 * and the first line that breaks a rule ends it with nullopt. Flags and a list of names last
 * across the lines to catch repeats.
 */
#include "files/BackupManifest.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace ks {
namespace {

constexpr std::string_view kFirstLine = "ks740cfg backup";

}  // namespace

std::string manifestText(const BackupManifest& manifest) {
  // Every line gets its "\n", the last included, because parseManifest takes a line without one as
  // cut short.
  std::string text = std::string(kFirstLine) + "\n";
  text += "time " + manifest.time + "\n";
  text += "register " + std::to_string(manifest.ecr) + "\n";
  text += "device " + manifest.device + "\n";
  for (const auto& file : manifest.done) text += "done " + file.name + " " + file.digest + "\n";
  for (const auto& name : manifest.failed) text += "failed " + name + "\n";
  return text;
}

std::optional<BackupManifest> parseManifest(std::string_view text, std::string* why) {
  const auto refuse = [&](int line, const std::string& reason) -> std::optional<BackupManifest> {
    if (why) *why = "line " + std::to_string(line) + ": " + reason;
    return std::nullopt;
  };
  BackupManifest manifest;
  std::vector<std::string> named;  // the files of the done and failed lines
  bool timed = false, numbered = false, placed = false;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    ++lineNumber;
    // A text that broke off inside a digest would otherwise pass as a complete line.
    if (end == std::string_view::npos) return refuse(lineNumber, "cut short");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (lineNumber == 1) {
      if (line != kFirstLine) return refuse(1, "not \"" + std::string(kFirstLine) + "\"");
      continue;
    }
    // Split at the first space, so the value may hold spaces of its own.
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return refuse(lineNumber, "not a key and its value");
    const std::string_view key = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    // A key given twice would leave it to the last line which register or
    // time the backup is of.
    const auto once = [&](bool& seen) {
      const bool first = !seen;
      seen = true;
      return first;
    };
    // A file of the backup is a plain name in its folder.
    const auto plainFile = [&](std::string_view name) {
      if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return false;
      // The list is shared by "done" and "failed" lines, so a file cannot be both.
      if (std::find(named.begin(), named.end(), name) != named.end()) return false;
      named.emplace_back(name);
      return true;
    };
    if (key == "time") {
      if (!once(timed)) return refuse(lineNumber, "a second time line");
      manifest.time = value;
    } else if (key == "register") {
      if (!once(numbered)) return refuse(lineNumber, "a second register line");
      const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), manifest.ecr);
      // from_chars stops at the first character that does not fit without an error: "3x" yields 3,
      // and only the end pointer shows the leftover.
      if (error != std::errc() || at != value.data() + value.size()) return refuse(lineNumber, "not a register number");
    } else if (key == "device") {
      if (!once(placed)) return refuse(lineNumber, "a second device line");
      manifest.device = value;
    } else if (key == "done") {
      // The last space divides name and digest, as a name may contain spaces: "my file.art 9f3c"
      // gives "my file.art" and "9f3c".
      const size_t split = value.rfind(' ');
      if (split == std::string_view::npos) return refuse(lineNumber, "a file without its digest");
      if (!plainFile(value.substr(0, split)))
        return refuse(lineNumber, "not a file name of its own folder, or one named before");
      manifest.done.push_back({std::string(value.substr(0, split)), std::string(value.substr(split + 1))});
    } else if (key == "failed") {
      if (!plainFile(value)) return refuse(lineNumber, "not a file name of its own folder, or one named before");
      manifest.failed.emplace_back(value);
    } else {
      return refuse(lineNumber, "an unknown key");
    }
  }
  if (lineNumber == 0) return refuse(1, "empty");
  if (!numbered) return refuse(lineNumber, "no register line");
  return manifest;
}

std::string contentDigest(std::string_view content) {
  // The FNV offset basis, which is also the digest of empty content. Each byte is XORed in before
  // the multiplication, and overflow wraps modulo 2^64 as the hash expects; changing either would
  // make digests in existing manifests stop matching.
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : content) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  // Sixteen hexadecimal digits and the terminating zero; the padding keeps leading zeros, so the
  // length is fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace ks
