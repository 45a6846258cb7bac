#include "files/AtomicFileWrite.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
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

constexpr std::string_view kTemporarySuffix = ".tmp";

fs::path folderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// An open temporary file that is closed and removed unless committed.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Creates a new file beside `target` with a name no one else uses, and
  // holds a lock on it until it is committed or removed: the lock and the
  // process number in the name tell a later save that it is not stale. The
  // mode 0666 lets the umask decide, as for any new file; 0600 keeps it to
  // its owner. errno on failure.
  int create(const fs::path& target, mode_t mode) {
    static std::mt19937_64 random{std::random_device{}()};
    // Keep the name within the usual 255-byte limit of a file name.
    const std::string base = target.filename().string().substr(0, 100);
    const std::string owner = std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string unique = std::to_string(random() % 1000000000);
      const fs::path candidate = folderOf(target) / ("." + base + "." + owner + "." + unique + std::string(kTemporarySuffix));
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        path_ = candidate;
        // A file system without locks still gets the file; only the sweep
        // then leans on the process number alone.
        ::flock(fd_, LOCK_EX | LOCK_NB);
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
  const int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

AtomicWriteResult failed(Status status, int error) { return {status, std::strerror(error)}; }

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process number in a temporary name ".NAME.<process>.<n>.tmp" of a save,
// or 0 for any other name.
pid_t ownerOfTemporary(std::string_view name) {
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTemporarySuffix)) return 0;
  name.remove_suffix(kTemporarySuffix.size());
  const size_t uniqueDot = name.rfind('.');
  if (uniqueDot == std::string_view::npos || !allDigits(name.substr(uniqueDot + 1))) return 0;
  name = name.substr(0, uniqueDot);
  const size_t ownerDot = name.rfind('.');
  if (ownerDot == 0 || ownerDot == std::string_view::npos) return 0;
  const std::string_view owner = name.substr(ownerDot + 1);
  if (!allDigits(owner) || owner.size() > 9) return 0;
  return pid_t(std::stol(std::string(owner)));
}

// Removes the temporary files that saves killed half-way left in `folder`:
// those whose process is gone and that nobody holds locked. One that a
// running save owns, or one of another user's running process, stays.
void removeStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const pid_t owner = ownerOfTemporary(entry.path().filename().native());
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(entry.path().c_str());
    ::close(fd);
  }
}

// The target may be written but no file can be made beside it (a folder the
// user may not write into): the content goes into the file itself. Its room
// is reserved first, so a full disk fails before a byte is changed; a crash
// during the writing can leave it half old, half new.
// The mode a replaced file keeps: its own, but never more than its owner's
// for a file that is its owner's alone, whatever it had been given before.
mode_t keptMode(mode_t old, FileAccess access) {
  return access == FileAccess::OwnerOnly ? 0600 : old & 07777;
}

AtomicWriteResult writeInPlace(const fs::path& target, std::string_view content, FileAccess access) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return failed(Status::CannotCreate, errno);
  auto fail = [fd](int error) {
    ::close(fd);
    return failed(Status::WriteFailed, error);
  };
  // Taken away before the content is written.
  if (access == FileAccess::OwnerOnly && ::fchmod(fd, keptMode(0, access)) != 0) return fail(errno);
  if (const int error = ::posix_fallocate(fd, 0, off_t(content.size()));
      error != 0 && error != EOPNOTSUPP && error != EINVAL)
    return fail(error);
  const off_t size = off_t(content.size());
  for (off_t offset = 0; !content.empty();) {
    const ssize_t n = ::pwrite(fd, content.data(), content.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    content.remove_prefix(size_t(n));
    offset += n;
  }
  if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) return failed(Status::WriteFailed, errno);
  return {};
}

}  // namespace

FileAccess tableFileAccess(int page) {
  constexpr int kOperatorsPage = 1;
  return page == kOperatorsPage ? FileAccess::OwnerOnly : FileAccess::Shared;
}

AtomicWriteResult replaceFileAtomically(const fs::path& requested, std::string_view content, FileAccess access) {
  const fs::path target = resolveTarget(requested);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return failed(Status::CannotCreate, EISDIR);
  // A rename would put a plain file in place of a device or a pipe.
  if (exists && !S_ISREG(old.st_mode)) return {Status::CannotCreate, "not a regular file"};
  // A file the user may not write is not replaced behind its back.
  if (exists && ::access(target.c_str(), W_OK) != 0) return failed(Status::CannotCreate, errno);

  removeStaleTemporaries(folderOf(target));
  TemporaryFile temporary;
  if (const int error = temporary.create(target, access == FileAccess::OwnerOnly ? 0600 : 0666)) {
    if (exists && (error == EACCES || error == EPERM)) return writeInPlace(target, content, access);
    return failed(Status::CannotCreate, error);
  }
  if (exists) {
    // Best effort: a file system without owners or modes still gets the data.
    // The owner first, as a change of owner may clear mode bits.
    if (::fchown(temporary.fd(), old.st_uid, old.st_gid) != 0) errno = 0;
    if (::fchmod(temporary.fd(), keptMode(old.st_mode, access)) != 0) errno = 0;
  }
  if (const int error = temporary.finish(content)) return failed(Status::WriteFailed, error);
  if (const int error = temporary.commit(target)) return failed(Status::WriteFailed, error);
  syncFolder(target);
  return {};
}

}  // namespace ks
