#include "files/AtomicFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

namespace ks {
namespace {

namespace fs = std::filesystem;
using Status = AtomicWriteResult::Status;

// An open temporary file that is closed and removed unless committed.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Creates a new file beside `target` with a name no one else uses. The mode
  // 0666 lets the umask decide, as for any new file. errno on failure.
  int create(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Keep the name within the usual 255-byte limit of a file name.
    const std::string base = target.filename().string().substr(0, 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate = folder / ("." + base + "." + std::to_string(random() % 1000000000) + ".tmp");
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = candidate;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  int fd() const { return fd_; }

  // Writes everything, syncs and closes. errno on failure.
  int finish(std::string_view content) {
    while (!content.empty()) {
      const ssize_t n = ::write(fd_, content.data(), content.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n < 0 ? errno : EIO;
      content.remove_prefix(size_t(n));
    }
    if (::fsync(fd_) != 0) return errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return errno;
    return 0;
  }

  // Renames the finished file over `target`; from here on it is kept.
  int commit(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
  int fd_ = -1;
  fs::path path_;
};

// The file a save replaces: a symbolic link is followed to the file it names.
fs::path resolveTarget(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_symlink(target, ec)) return target;
  fs::path resolved = fs::weakly_canonical(target, ec);
  return ec ? target : resolved;
}

// The folder's entry for the renamed file reaches the disk too; a failure here
// leaves a complete file, so it is not reported.
void syncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

AtomicWriteResult failed(Status status, int error) { return {status, std::strerror(error)}; }

}  // namespace

AtomicWriteResult replaceFileAtomically(const fs::path& requested, std::string_view content) {
  const fs::path target = resolveTarget(requested);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return failed(Status::CannotCreate, EISDIR);
  // A rename would put a plain file in place of a device or a pipe.
  if (exists && !S_ISREG(old.st_mode)) return {Status::CannotCreate, "not a regular file"};
  // A file the user may not write is not replaced behind its back.
  if (exists && ::access(target.c_str(), W_OK) != 0) return failed(Status::CannotCreate, errno);

  TemporaryFile temporary;
  if (const int error = temporary.create(target)) return failed(Status::CannotCreate, error);
  if (exists) {
    // Best effort: a file system without owners or modes still gets the data.
    // The owner first, as a change of owner may clear mode bits.
    if (::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0) errno = 0;
    if (::fchmod(temporary.fd(), old.st_mode & 07777) != 0) errno = 0;
  }
  if (const int error = temporary.finish(content)) return failed(Status::WriteFailed, error);
  if (const int error = temporary.commit(target)) return failed(Status::WriteFailed, error);
  syncFolder(target);
  return {};
}

}  // namespace ks
