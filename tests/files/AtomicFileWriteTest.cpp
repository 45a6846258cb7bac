#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "TempFolder.h"
#include "files/AtomicFileWrite.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using Status = AtomicWriteResult::Status;

// A process number that belonged to a process that has ended.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// What killed saves leave behind is removed by the next save into the
// folder; what a running save owns, and what is not a save's, stays.
TEST(ReplaceFileAtomically, RemovesTemporariesOfEndedSavesOnly) {
  test::TempFolder folder;
  const std::string ended = std::to_string(endedProcess());
  const std::string running = std::to_string(::getppid());
  struct Entry {
    std::string name;
    bool kept;
  };
  const Entry entries[] = {
      {".cashiers.opr." + ended + ".123.tmp", false},
      {".other table.art." + ended + ".9.tmp", false},
      {".cashiers.opr." + running + ".5.tmp", true},
      {".notes.tmp", true},
      {"cashiers.opr." + ended + ".1.tmp", true},
      {".cashiers.opr." + ended + ".x.tmp", true},
      {"." + ended + ".1.tmp", true},
  };
  for (const Entry& e : entries) folder.write(e.name, "partial");
  // Ended, but still locked: a save on another machine sharing the folder.
  const fs::path lockedName = folder.write(".shared.opr." + ended + ".77.tmp", "partial");
  const int locked = ::open(lockedName.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);

  ASSERT_EQ(replaceFileAtomically(folder / "cashiers.opr", "new\r\n").status, Status::Ok);
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(folder / e.name), e.kept) << e.name;
  EXPECT_TRUE(fs::exists(lockedName));
  ::close(locked);
  EXPECT_EQ(test::readBytes(folder / "cashiers.opr"), "new\r\n");
}

// Runs `step` in a child process without the superuser's right to write
// anywhere (as the user nobody when run as root); its exit code.
int runWithoutPrivilege(const fs::path& folder, const std::function<int()>& step) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0) {
      if (::chown(folder.c_str(), 65534, 65534) != 0) ::_exit(90);
      for (const auto& entry : fs::directory_iterator(folder))
        if (::chown(entry.path().c_str(), 65534, 65534) != 0) ::_exit(91);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(92);
    }
    ::_exit(step());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A writable file in a folder where no file may be made is saved in place;
// a new file there is still refused.
TEST(ReplaceFileAtomically, ReadOnlyFolderWritableFileIsWrittenInPlace) {
  test::TempFolder folder;
  const fs::path file = folder.write("cashiers.opr", "an older, longer content\r\n");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  const int code = runWithoutPrivilege(folder.path(), [&] {
    if (::chmod(folder.path().c_str(), 0555) != 0) return 10;
    if (replaceFileAtomically(file, "new\r\n").status != Status::Ok) return 11;
    if (replaceFileAtomically(folder / "other.opr", "x").status != Status::CannotCreate) return 12;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(test::readBytes(file), "new\r\n");
  EXPECT_EQ(folder.entryCount(), 1u);
}

// A file that is its owner's alone loses a wider mode it had before, when
// replaced and when written in place; any other file keeps its mode.
TEST(ReplaceFileAtomically, OwnerOnlyFileLosesAWiderMode) {
  for (const mode_t before : {0644u, 0666u, 0640u, 0604u}) {
    test::TempFolder folder;
    const fs::path secret = folder.write("cashiers.opr", "old\r\n");
    const fs::path shared = folder.write("d.otd", "old\r\n");
    const fs::path inPlace = folder.write("in-place.opr", "old\r\n");
    for (const fs::path& file : {secret, shared, inPlace}) ASSERT_EQ(::chmod(file.c_str(), before), 0);
    EXPECT_EQ(replaceFileAtomically(secret, "new\r\n", FileAccess::OwnerOnly).status, Status::Ok);
    EXPECT_EQ(replaceFileAtomically(shared, "new\r\n").status, Status::Ok);
    const int code = runWithoutPrivilege(folder.path(), [&] {
      if (::chmod(folder.path().c_str(), 0555) != 0) return 10;
      return replaceFileAtomically(inPlace, "new\r\n", FileAccess::OwnerOnly).status == Status::Ok ? 0 : 11;
    });
    EXPECT_EQ(code, 0);
    struct stat info {};
    for (const auto& [file, mode] : {std::pair{secret, mode_t(0600)}, {shared, before}, {inPlace, mode_t(0600)}}) {
      ASSERT_EQ(::stat(file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, mode) << file << " was " << std::oct << before;
      EXPECT_EQ(test::readBytes(file), "new\r\n") << file;
    }
  }
}

}  // namespace
}  // namespace ks
