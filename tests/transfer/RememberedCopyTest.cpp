// The remembered register copy on disk: where it lives, who may read it,
// what survives a restart, and what a write compared with an old file
// teaches it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/files/TempFolder.h"
#include "transfer/RememberedCopy.h"

namespace ks {
namespace {

constexpr int kDepartments = 3;  // page

int modeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST(RememberedCopy, FolderPerDeviceAndRegister) {
  test::TempFolder home;
  ::setenv("XDG_STATE_HOME", home.path().c_str(), 1);
  EXPECT_EQ(rememberedCopyFolder("/dev/ttyS0", 3), home / "ks740cfg/registers/dev%2FttyS0/ecr-03");
  EXPECT_EQ(deviceFolderName("/tmp/a%b/../line"), "tmp%2Fline");
  const std::string relative = deviceFolderName("line");
  EXPECT_EQ(relative, deviceFolderName(std::filesystem::current_path() / "line"));
  EXPECT_EQ(relative.find('/'), std::string::npos);
  EXPECT_EQ(deviceFolderName("/x/100%"), "x%2F100%25");
  ::unsetenv("XDG_STATE_HOME");
}

// Every way to name one device leads to one copy: a link to it, a link to
// that link, a path through "..".
TEST(RememberedCopy, AliasesOfADeviceShareItsFolder) {
  test::TempFolder folder;
  const auto device = folder / "ttyS7";
  std::ofstream(device).put('x');
  std::filesystem::create_symlink(device, folder / "kassa");
  std::filesystem::create_symlink(folder / "kassa", folder / "kassa2");
  std::filesystem::create_directory(folder / "sub");
  for (const std::filesystem::path alias : {folder / "kassa", folder / "kassa2", folder / "sub/../kassa"})
    EXPECT_EQ(deviceFolderName(alias), deviceFolderName(device)) << alias;
}

TEST(RememberedCopy, SurvivesARestartOwnerOnly) {
  test::TempFolder home;
  const auto folder = home / "registers/dev%2FttyS0/ecr-01";
  {
    RememberedCopy remembered(folder);
    remembered.copy().set(kDepartments, 2, "Bakery;");
    remembered.copy().set(kDepartments, 20, "Fish\x01;");
    ASSERT_EQ(remembered.save(kDepartments), "");
  }
  EXPECT_EQ(modeOf(folder), 0700);
  EXPECT_EQ(modeOf(folder.parent_path()), 0700);
  EXPECT_EQ(modeOf(home / "registers"), 0700);
  EXPECT_EQ(modeOf(folder / "departments.copy"), 0600);

  RememberedCopy again(folder);
  again.copy().set(kDepartments, 5, "stale;");
  ASSERT_EQ(again.load(kDepartments), "");
  EXPECT_EQ(*again.copy().find(kDepartments, 2), "Bakery;");
  EXPECT_EQ(*again.copy().find(kDepartments, 20), "Fish\x01;");
  EXPECT_EQ(again.copy().find(kDepartments, 5), nullptr);
  EXPECT_EQ(again.copy().find(kDepartments, 1), nullptr);

  // A write first forgets the table on disk, keeping it in memory.
  ASSERT_EQ(again.forgetOnDisk(kDepartments), "");
  EXPECT_NE(again.copy().find(kDepartments, 2), nullptr);
  RememberedCopy afterACrash(folder);
  ASSERT_EQ(afterACrash.load(kDepartments), "");
  EXPECT_EQ(afterACrash.copy().find(kDepartments, 2), nullptr);
}

TEST(RememberedCopy, DamagedOrUnsavableFileRemembersNothing) {
  test::TempFolder home;
  home.write("departments.copy", "ks740cfg register copy 1 table 10\n2\tBakery;\n2\tBakery;\n");
  RememberedCopy remembered(home.path());
  EXPECT_NE(remembered.load(kDepartments).find("departments.copy"), std::string::npos);
  EXPECT_EQ(remembered.copy().find(kDepartments, 2), nullptr);

  // Where the file cannot be written, nothing stale stays behind.
  std::filesystem::remove(home / "departments.copy");
  std::filesystem::create_directory(home / "departments.copy");
  remembered.copy().set(kDepartments, 2, "Bakery;");
  EXPECT_NE(remembered.save(kDepartments), "");
  EXPECT_FALSE(std::filesystem::exists(home / "departments.copy"));
}

// After a write compared with an old file: what was sent is known; what was
// not is kept only where the old file agrees.
TEST(RememberedCopy, LearnsFromAWriteComparedWithAnOldFile) {
  RememberedCopy remembered("/nonexistent");
  RegisterCopy reference;
  const struct {
    int record;
    const char* held;  // nullptr: not remembered
    const char* told;  // nullptr: not in the reference
    bool sent;
    const char* after;
  } cases[] = {
      {1, "A;", "B;", true, "B;"},      {2, nullptr, "B;", true, "B;"},  {3, "A;", "A;", false, "A;"},
      {4, "A;", "B;", false, nullptr},  {5, "A;", nullptr, false, nullptr}, {6, nullptr, "B;", false, nullptr},
      {7, "A;", nullptr, true, nullptr},
  };
  std::vector<int> written;
  for (const auto& c : cases) {
    if (c.held) remembered.copy().set(kDepartments, c.record, c.held);
    if (c.told) reference.set(kDepartments, c.record, c.told);
    if (c.sent) written.push_back(c.record);
  }
  remembered.learnFrom(reference, kDepartments, written);
  for (const auto& c : cases) {
    const std::string* after = remembered.copy().find(kDepartments, c.record);
    if (c.after)
      EXPECT_TRUE(after && *after == c.after) << c.record;
    else
      EXPECT_EQ(after, nullptr) << c.record;
  }
}

}  // namespace
}  // namespace ks
