// Saves that end badly: the process killed at many moments of a save, and a
// disk that fills up at many sizes. The file is always either the old
// complete file or the new complete file, and once the next save has run
// nothing else is left in the folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "files/TableFileWriter.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/files/TempFolder.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
constexpr int kArticles = 0;

// A full articles table whose every name says `word`: a file of about 300 kB.
TableWorkspace articles(const std::string& word) {
  TableWorkspace workspace;
  TableData table = workspace.table(kArticles);
  for (int r = 1; r <= table.records(); ++r) {
    table.setText(r, 1, std::to_string(r));
    table.setText(r, 2, word + " " + std::to_string(r));
    table.setText(r, 3, "12.50");
  }
  workspace.replaceTable(kArticles, table);
  return workspace;
}

struct Contents {
  TableWorkspace oldTable = articles("old");
  TableWorkspace newTable = articles("new");
  std::string oldBytes, newBytes;
  explicit Contents(const test::TempFolder& folder) {
    EXPECT_EQ(saveTableFile(folder / "a", kArticles, oldTable).status, SaveResult::Status::Ok);
    EXPECT_EQ(saveTableFile(folder / "b", kArticles, newTable).status, SaveResult::Status::Ok);
    oldBytes = test::readBytes(folder / "a");
    newBytes = test::readBytes(folder / "b");
    fs::remove(folder / "a");
    fs::remove(folder / "b");
  }
};

TEST(SaveFaultMatrix, KillAtAnyMomentLeavesTheOldOrTheNewFile) {
  test::TempFolder folder;
  const Contents contents(folder);
  const fs::path target = folder / "articles.art";
  ASSERT_EQ(saveTableFile(target, kArticles, contents.oldTable).status, SaveResult::Status::Ok);

  // The moments are spread over about two saves of this machine.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(saveTableFile(target, kArticles, contents.oldTable).status, SaveResult::Status::Ok);
  const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(14);
  std::uniform_int_distribution<long> moment(0, 2 * oneSave.count());

  for (int kill = 1; kill <= 60; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      for (;;) {
        saveTableFile(target, kArticles, contents.newTable);
        saveTableFile(target, kArticles, contents.oldTable);
      }
    }
    ::usleep(useconds_t(moment(random)));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    const std::string bytes = test::readBytes(target);
    ASSERT_TRUE(bytes == contents.oldBytes || bytes == contents.newBytes) << "a file of " << bytes.size() << " bytes";
  }
  ASSERT_EQ(saveTableFile(target, kArticles, contents.newTable).status, SaveResult::Status::Ok);
  EXPECT_EQ(test::readBytes(target), contents.newBytes);
  EXPECT_EQ(folder.entryCount(), 1u) << "the temporary files of the killed saves are gone";
}

using test::FileSizeLimit;

TEST(SaveFaultMatrix, FullDiskAtAnySizeLeavesTheOldFile) {
  test::TempFolder folder;
  const Contents contents(folder);
  const fs::path target = folder / "articles.art";
  ASSERT_EQ(saveTableFile(target, kArticles, contents.oldTable).status, SaveResult::Status::Ok);
  const size_t size = contents.newBytes.size();
  for (size_t room : {size_t(0), size_t(1), size_t(4096), size / 2, size - 1}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(size) + " bytes");
    SaveResult result;
    {
      FileSizeLimit limit(room);
      result = saveTableFile(target, kArticles, contents.newTable);
    }
    EXPECT_EQ(result.status, SaveResult::Status::WriteFailed);
    EXPECT_EQ(test::readBytes(target), contents.oldBytes);
    EXPECT_EQ(folder.entryCount(), 1u) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace ks
