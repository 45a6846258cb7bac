#pragma once
// The whole of a table file or CSV file, read before anything of it is used.
// Only a plain file is read (opening a pipe would wait for a writer that may
// never come), and only one no larger than any real table: the longest table,
// 10 000 articles of at most 198 bytes a line, is under 2 MB, so a file of
// many megabytes is another file, refused by its size before it is read.

#include <cstdint>
#include <filesystem>
#include <string>

namespace ks {

// The largest table file or CSV file read.
inline constexpr std::uintmax_t kLargestTableFile = 16 * 1024 * 1024;

struct FileBytes {
  enum class Status {
    Ok,
    CannotOpen,  // missing, no access, a folder, not a plain file: systemError says which
    TooLarge,    // more than kLargestTableFile bytes (`size`)
  };
  Status status = Status::Ok;
  std::string bytes;
  std::string systemError;
  std::uintmax_t size = 0;
};

FileBytes readFileBytes(const std::filesystem::path& path);

}  // namespace ks
