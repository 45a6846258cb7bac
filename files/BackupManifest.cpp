#include "files/BackupManifest.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace ks {
namespace {

constexpr std::string_view kFirstLine = "ks740cfg backup";

}  // namespace

std::string manifestText(const BackupManifest& manifest) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "time " + manifest.time + "\n";
  text += "register " + std::to_string(manifest.ecr) + "\n";
  text += "device " + manifest.device + "\n";
  for (const auto& file : manifest.done) text += "done " + file.name + " " + file.digest + "\n";
  for (const auto& name : manifest.failed) text += "failed " + name + "\n";
  return text;
}

std::optional<BackupManifest> parseManifest(std::string_view text) {
  BackupManifest manifest;
  bool first = true;
  bool numbered = false;  // the register line: a manifest without one names no register
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    if (key == "time") {
      manifest.time = value;
    } else if (key == "register") {
      const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), manifest.ecr);
      if (error != std::errc() || at != value.data() + value.size()) return std::nullopt;
      numbered = true;
    } else if (key == "device") {
      manifest.device = value;
    } else if (key == "done") {
      const size_t split = value.rfind(' ');
      if (split == std::string_view::npos) return std::nullopt;
      manifest.done.push_back({std::string(value.substr(0, split)), std::string(value.substr(split + 1))});
    } else if (key == "failed") {
      manifest.failed.emplace_back(value);
    } else {
      return std::nullopt;
    }
  }
  if (first || !numbered) return std::nullopt;
  return manifest;
}

std::string contentDigest(std::string_view content) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : content) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace ks
