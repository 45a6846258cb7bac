/*
 * Keeps a fuzz input in an anonymous memory file, aborting when it cannot be created or filled.
 */
#include "MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ks::fuzz {

MemoryFile::MemoryFile() : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
  if (fd_ < 0) std::abort();
  // This path works only while fd_ is open.
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { ::close(fd_); }

void MemoryFile::set(std::string_view content) {
  if (::ftruncate(fd_, 0) != 0) std::abort();
  for (size_t done = 0; done < content.size();) {
    // pwrite may take fewer bytes than asked, so the loop continues at `done`.
    const ssize_t n = ::pwrite(fd_, content.data() + done, content.size() - done, off_t(done));
    if (n <= 0) std::abort();
    done += size_t(n);
  }
}

}  // namespace ks::fuzz
