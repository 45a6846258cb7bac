/*
 * Finds the setting's path, reads the file under a size limit and passes its text to the parser;
 * system errors and broken rules both leave as InvalidOperatorPassword. Loading writes to disk
 * only when nothing exists at the path, while storing replaces the whole file. The two exception
 * constructors fill different members, and describeInEnglish() tells them apart by whether
 * unreadable() is empty.
 */
#include "transfer/OperatorPasswordSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/AtomicFileWrite.h"

namespace ks {
namespace {

// Empty when the system gives no configuration folder (no home folder).
std::string settingsPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return folder.isEmpty() ? std::string() : (folder + "/ks740cfg/ks740cfg.conf").toStdString();
}

// The setting holds twenty short lines; a file of many kilobytes is another
// file, refused by its size before it is read.
constexpr off_t kLargestSetting = 64 * 1024;

std::string tooLargeText(off_t size) {
  return "it is " + std::to_string(size) + " bytes, far more than the setting holds (at most " +
         std::to_string(kLargestSetting) + ")";
}

// The whole text of the file; throws when it cannot be read.
std::string readWhole(const std::string& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the type check below then
  // refuses it. Reading a regular file is not affected.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw InvalidOperatorPassword(path, std::strerror(errno));
  struct stat info {};
  // fstat looks at the opened descriptor, so the type and size belong to the very file that is
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw InvalidOperatorPassword(path, "not a plain file");
  }
  if (info.st_size > kLargestSetting) {
    ::close(fd);
    throw InvalidOperatorPassword(path, tooLargeText(info.st_size));
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before it read anything, so the read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close(), which may change errno.
      const int error = errno;
      ::close(fd);
      throw InvalidOperatorPassword(path, std::strerror(error));
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
    // Tested after each chunk, so a growing file is given up at most one 4096-byte buffer past the
    // limit.
    if (off_t(text.size()) > kLargestSetting) {  // grown since fstat
      ::close(fd);
      throw InvalidOperatorPassword(path, tooLargeText(off_t(text.size())));
    }
  }
  ::close(fd);
  return text;
}

bool storeText(const std::string& path, const std::string& text) {
  std::error_code error;
  // Folders that exist already are not an error here, so this runs before each store.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) return false;
  return replaceFileAtomically(path, text, FileAccess::OwnerOnly).status == AtomicWriteResult::Status::Ok;
}

}  // namespace

// The base class is initialised before the members, so the message is built while path still holds
// its text, before the move into path_.
InvalidOperatorPassword::InvalidOperatorPassword(const PasswordSettingProblem& problem, std::string path)
    : std::runtime_error("the operators' password setting " + path + " cannot be used"),
      path_(std::move(path)),
      problem_(problem) {}

// The reason must not be empty: an empty unreadable() stands for a text that broke a rule.
InvalidOperatorPassword::InvalidOperatorPassword(std::string path, std::string reason)
    : std::runtime_error("the operators' password setting " + path + " cannot be read"),
      path_(std::move(path)),
      unreadable_(std::move(reason)) {}

std::string describeInEnglish(const InvalidOperatorPassword& error) {
  const std::string& path = error.path();
  if (!error.unreadable().empty()) return path + " cannot be read: " + error.unreadable();
  const PasswordSettingProblem& problem = error.problem();
  const std::string line = path + ", line " + std::to_string(problem.line) + ": ";
  const std::string key = "Operator" + std::to_string(problem.operatorNumber);
  switch (problem.kind) {
    case PasswordSettingProblem::Kind::MalformedLine:
      return line + "neither a [group], a comment nor a key=value line";
    case PasswordSettingProblem::Kind::NotAPassword:
      return line + "the default password of " + key + " is not a number of one or two digits";
    case PasswordSettingProblem::Kind::Duplicate:
      return line + key + " is given a second time";
    case PasswordSettingProblem::Kind::Missing:
      return path + " has no " + key + " in [OperatorPasswords]; add the line " + key +
             "=N, N its default password of one or two digits";
    case PasswordSettingProblem::Kind::NoGroup:
      // A nonzero line points at the first group named nearly right; with 0 there is no line to
      // show, only the file.
      return (problem.line != 0 ? line + "this group is not [OperatorPasswords]; " : path + ": ") +
             "the setting has no group [OperatorPasswords]; it needs that line, exactly so, followed by the "
             "lines Operator1=N to Operator20=N, each N a default password of one or two digits";
  }
  return path + " cannot be used";
}

// Both "7" and "07" pass, and they remain different texts because nothing converts them to a
// number.
bool OperatorPasswordSettings::isValidPassword(const std::string& password) {
  if (password.empty() || password.size() > 2) return false;
  for (char c : password)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string OperatorPasswordSettings::filePath() { return settingsPath(); }

OperatorPasswords OperatorPasswordSettings::load() {
  const std::string path = settingsPath();
  if (path.empty()) return initialOperatorPasswords();
  struct stat info {};
  // lstat does not follow links, so a dangling link counts as an existing setting and is not
  // replaced by the initial values. It goes on to readWhole(), as does any error other than
  // ENOENT, and is reported from there.
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
    // First use. A setting that cannot be made still gives the initial values.
    const OperatorPasswords initial = initialOperatorPasswords();
    storeText(path, operatorPasswordText(initial));
    return initial;
  }
  const std::string text = readWhole(path);
  const auto parsed = parseOperatorPasswordText(text);
  if (const auto* problem = std::get_if<PasswordSettingProblem>(&parsed)) throw InvalidOperatorPassword(*problem, path);
  return std::get<OperatorPasswords>(parsed);
}

// Passwords are not checked here: a value such as "123" would be stored, and the next load() would
// then throw.
bool OperatorPasswordSettings::store(const OperatorPasswords& passwords) {
  const std::string path = settingsPath();
  return !path.empty() && storeText(path, operatorPasswordText(passwords));
}

}  // namespace ks
