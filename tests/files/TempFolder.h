/*
 * Makes a uniquely named directory under the system's temporary path and deletes it with the
 * object, so paths obtained from it are good only during its lifetime. Tests put files in with
 * write, look at them with readBytes and count what is left.
 */
#pragma once
// A fresh folder for one test's files, removed with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ks::test {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "ks-files-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may have taken write permission from the folder, and its entries could not be removed
    // without it. The error_code overloads report failures without throwing from the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  std::filesystem::path write(const std::filesystem::path& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // Names of everything in the folder, to see that no temporary is left.
  std::size_t entryCount() const {
    // The iterator does not descend, so a subfolder counts as one entry.
    return std::size_t(std::distance(std::filesystem::directory_iterator(path_), {}));
  }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace ks::test
