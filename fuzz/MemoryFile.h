#pragma once
// A file in memory with a path the file readers can open, so that a fuzz
// input becomes a file without touching the disk.

#include <filesystem>
#include <string_view>

namespace ks::fuzz {

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the content; the path stays the same.
  void set(std::string_view content);
  const std::filesystem::path& path() const { return path_; }

 private:
  int fd_;
  std::filesystem::path path_;
};

}  // namespace ks::fuzz
