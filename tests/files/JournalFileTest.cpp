// The journal file: owner-only, appended, rotated once at its limit.

#include "files/JournalFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/files/TempFolder.h"

namespace ks {
namespace {

unsigned modeOf(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(JournalFile, AppendsPrivatelyAndRotatesOnceAtItsLimit) {
  test::TempFolder folder;
  const auto journal = folder / "state/ks740cfg/journal.log";
  ASSERT_EQ(appendJournalLine(journal, "one", 12), "");
  ASSERT_EQ(appendJournalLine(journal, "two", 12), "");
  EXPECT_EQ(test::readBytes(folder / "state/ks740cfg/journal.log"), "one\ntwo\n");
  EXPECT_EQ(modeOf(journal), 0600u);
  EXPECT_EQ(modeOf(journal.parent_path()), 0700u);

  // "three\n" would take it to 14 bytes: the old file becomes journal.log.1.
  ASSERT_EQ(appendJournalLine(journal, "three", 12), "");
  ASSERT_EQ(appendJournalLine(journal, "four", 12), "");
  ASSERT_EQ(appendJournalLine(journal, "five", 12), "");
  EXPECT_EQ(test::readBytes(folder / "state/ks740cfg/journal.log.1"), "three\nfour\n");
  EXPECT_EQ(test::readBytes(folder / "state/ks740cfg/journal.log"), "five\n");
  EXPECT_EQ(modeOf(folder / "state/ks740cfg/journal.log.1"), 0600u);

  // A journal someone made readable to all is made private again.
  ::chmod(journal.c_str(), 0644);
  ASSERT_EQ(appendJournalLine(journal, "six", 100), "");
  EXPECT_EQ(modeOf(journal), 0600u);
}

TEST(JournalFile, RefusesWhatIsNotAPlainFile) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder / "dir");
  std::filesystem::create_symlink(folder / "elsewhere", folder / "link.log");
  EXPECT_NE(appendJournalLine(folder / "dir", "x", 100), "");
  EXPECT_NE(appendJournalLine(folder / "link.log", "x", 100), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

}  // namespace
}  // namespace ks
