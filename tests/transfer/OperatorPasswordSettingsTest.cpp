/*
 * Exercises loading of the operators' passwords from a real file on disk: its creation on first
 * use, the reading of a whole setting, and refusals that leave the file as it was. The fixture
 * sets XDG_CONFIG_HOME before each test body, and path() asks the code under test where its file
 * lies, so the tests write and read the same file that load() opens. Most tests put a text there,
 * call load(), then compare the file with what was written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "transfer/OperatorPasswordSettings.h"

namespace ks {
namespace {

// Points the user's configuration folder at a fresh temporary folder.
class OperatorPasswordSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // temporary folder.
    ASSERT_TRUE(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());
  }
  void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

  std::string path() const { return OperatorPasswordSettings::filePath(); }
  std::string text() const {
    std::ifstream file(path(), std::ios::binary);
    std::stringstream content;
    // An empty file inserts nothing and sets the stream's failbit; str() still gives "", which the
    // empty case below compares with.
    content << file.rdbuf();
    return content.str();
  }
  void write(const std::string& content) const {
    // An ofstream creates the file but not its folders, and the temporary folder starts empty.
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    std::ofstream(path(), std::ios::binary) << content;
  }

  QTemporaryDir configHome_;
};

std::string allOperators(int skip = 0, const std::string& extra = {}, const std::string& group = "[OperatorPasswords]") {
  std::string text = group + "\n";
  for (int n = 1; n <= 20; ++n)
    if (n != skip) text += "Operator" + std::to_string(n) + "=" + std::to_string(n + 30) + "\n";
  return text + extra;
}

TEST_F(OperatorPasswordSettingsTest, FirstUseCreatesPasswordNForOperatorNInAPrivateFile) {
  EXPECT_EQ(path(), configHome_.path().toStdString() + "/ks740cfg/ks740cfg.conf");
  EXPECT_FALSE(std::filesystem::exists(path()));
  EXPECT_EQ(OperatorPasswordSettings::load(), initialOperatorPasswords());
  EXPECT_NE(text().find("Operator1=1\n"), std::string::npos);
  EXPECT_NE(text().find("Operator20=20\n"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(path().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The second load finds the file the first one made, so what was written must also read back.
  EXPECT_EQ(OperatorPasswordSettings::load(), initialOperatorPasswords());
}

TEST_F(OperatorPasswordSettingsTest, ASettingReadWholeGivesItsPasswords) {
  // Operator5=xx stands under another group, so it must count neither as a duplicate nor as a bad
  // password.
  const std::string setting = "; shop 4\n[General]\nlanguage=uk\n\n" + allOperators() + "[Other]\nOperator5=xx\n";
  write(setting);
  const OperatorPasswords loaded = OperatorPasswordSettings::load();
  EXPECT_EQ(loaded[0], "31");
  EXPECT_EQ(loaded[19], "50");
  EXPECT_EQ(text(), setting);
}

// Refused, naming the line or the key but not the password, and the file
// left exactly as it was.
TEST_F(OperatorPasswordSettingsTest, ASettingThatCannotBeReadWholeIsRefusedAndLeftAlone) {
  using Kind = PasswordSettingProblem::Kind;
  struct Case {
    std::string text;
    Kind kind;
    // 0 where no line can be named, as for a missing key; operatorNumber is likewise 0 where the
    // problem belongs to no operator.
    int line;
    int operatorNumber;
  };
  const std::vector<Case> cases = {
      {allOperators(5, "Operator5: 45\n"), Kind::MalformedLine, 21, 0},
      {allOperators(7), Kind::Missing, 0, 7},
      {allOperators(7, "Operator7=123\n"), Kind::NotAPassword, 21, 7},
      {allOperators(7, "Operator7=ab\n"), Kind::NotAPassword, 21, 7},
      {allOperators(7, "Operator7=\n"), Kind::NotAPassword, 21, 7},
      {allOperators(0, "Operator3=12\n"), Kind::Duplicate, 22, 3},
      // Without the group itself the setting is not filled in: a group named
      // nearly so is named by its line.
      {allOperators(0, {}, "[OperatorPassword]"), Kind::NoGroup, 1, 0},
      {"; mine\n" + allOperators(0, {}, "[operatorpasswords]"), Kind::NoGroup, 2, 0},
      {allOperators(0, {}, "[OperatorPasswords ]"), Kind::NoGroup, 1, 0},
      {"[Window]\nGeometry=@ByteArray(x)\n", Kind::NoGroup, 0, 0},
      {"", Kind::NoGroup, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write(c.text);
    try {
      OperatorPasswordSettings::load();
      // Not fatal, so the file is still compared below and the remaining cases run.
      ADD_FAILURE() << "accepted";
    } catch (const InvalidOperatorPassword& error) {
      EXPECT_EQ(error.problem().kind, c.kind);
      EXPECT_EQ(error.problem().line, c.line);
      EXPECT_EQ(error.problem().operatorNumber, c.operatorNumber);
      for (const char* password : {"45", "123", "ab"})
        EXPECT_EQ(describeInEnglish(error).find(password), std::string::npos) << describeInEnglish(error);
    }
    EXPECT_EQ(text(), c.text);
  }
}

// A file far larger than twenty lines is refused by its size, unread.
TEST_F(OperatorPasswordSettingsTest, AHugeSettingIsRefusedByItsSize) {
  write(allOperators());
  // The cast comes before the shift because 3 << 30 does not fit a 32-bit int; the result is the
  // 3221225472 expected in the message.
  std::filesystem::resize_file(path(), std::uintmax_t(3) << 30);  // sparse
  try {
    OperatorPasswordSettings::load();
    ADD_FAILURE() << "accepted";
  } catch (const InvalidOperatorPassword& error) {
    EXPECT_NE(error.unreadable().find("3221225472 bytes"), std::string::npos) << error.unreadable();
  }
  EXPECT_EQ(std::filesystem::file_size(path()), std::uintmax_t(3) << 30);
}

TEST_F(OperatorPasswordSettingsTest, AFolderInPlaceOfTheSettingIsRefused) {
  // Makes a folder at the setting's own path, which exists and so must not pass for a first use.
  std::filesystem::create_directories(path());
  EXPECT_THROW(OperatorPasswordSettings::load(), InvalidOperatorPassword);
  EXPECT_TRUE(std::filesystem::is_directory(path()));
}

}  // namespace
}  // namespace ks
