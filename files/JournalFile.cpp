/*
 * Appends one line to a journal under an exclusive file lock, rotating the file first when the
 * line would not fit. The lock belongs to the opened file and not to its name, so after the wait
 * the two are compared, and a mismatch starts the one further attempt.
 */
#include "files/JournalFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ks {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes the descriptor on every way out, which also releases the lock taken on it. Copying is
// barred because two owners would close it twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int openForAppend(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a link as the last part of the path. O_NONBLOCK keeps the open from waiting
  // on a pipe without a reader, before fstat can tell what was opened.
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
}

bool writeAll(int fd, std::string_view bytes) {
  // A write may take only part of the bytes, so the rest is offered again; an interrupted call is
  // repeated.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

std::string appendJournalLine(const std::filesystem::path& path, std::string_view line, std::uintmax_t limit) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return folder.string() + ": " + error.message();
    ::chmod(folder.c_str(), 0700);
  }
  std::string text(line);
  text += '\n';
  for (int attempt = 0; attempt < 2; ++attempt) {
    Descriptor file(openForAppend(path));
    if (file.get() < 0) return systemError(path.string());
    // The lock is held for the size check, the rename and the write, so that
    // two programs writing at once neither lose a line nor rotate twice.
    if (::flock(file.get(), LOCK_EX) != 0) return systemError(path.string());
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return systemError(path.string());
    if (!S_ISREG(opened.st_mode)) return path.string() + ": not a plain file";
    // Rotated by another program while this one waited for the lock: the
    // line goes into the new file.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) continue;
    if ((opened.st_mode & 077) != 0 && ::fchmod(file.get(), 0600) != 0) return systemError(path.string());
    // The LF counts: with a limit of 100 and 90 bytes present, a text of 10 fits and one of 11
    // rotates. An empty file takes a line of any length, since rotating would gain nothing.
    if (opened.st_size > 0 && std::uintmax_t(opened.st_size) + text.size() > limit) {
      std::filesystem::path older = path;
      older += ".1";
      if (::rename(path.c_str(), older.c_str()) != 0) return systemError(older.string());
      // Programs waiting for the renamed file's lock get it when `file` closes, then find the name
      // on another file and try again.
      Descriptor fresh(openForAppend(path));
      if (fresh.get() < 0) return systemError(path.string());
      if (!writeAll(fresh.get(), text)) return systemError(path.string());
      return {};
    }
    if (!writeAll(file.get(), text)) return systemError(path.string());
    return {};
  }
  return path.string() + ": changed while it was being written";
}

}  // namespace ks
