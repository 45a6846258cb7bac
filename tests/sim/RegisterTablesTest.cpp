// The register's tables and the state folder that keeps them.

#include "sim/RegisterTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/StateFile.h"
#include "tests/support/StoredRecords.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// Checks the register's tables in memory and the text files that keep them between runs. The
// fixture gives each test a folder named after the process and the test, so parallel runs do not
// meet. Tables hold default records until keepIn ties them to a folder; from then on store writes
// through to disk, and the file is put in order when the tables are destroyed. Tests therefore use
// inner scopes to look at a folder both during and after a run.
class StateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ks740sim-state-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only leftovers are removed here; the folder is not created, so keepIn has to cope with one
    // that does not exist yet.
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string fileText(int table) const {
    std::ifstream in(dir / stateFileName(table), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeFile(int table, const std::string& text) const {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / stateFileName(table), std::ios::binary) << text;
  }

  std::filesystem::path dir;
};

TEST(RegisterTables, FreshRegisterHasTheEightTablesWithDefaultRecords) {
  const RegisterTables tables(12);
  // Tables 1 and 7 are listed with 0 records because asking for the size of a missing table is
  // allowed.
  const std::pair<int, int> sizes[] = {{0, 10000}, {3, 20}, {9, 5}, {10, 20}, {6, 7}, {2, 1}, {5, 1}, {8, 1}, {1, 0}, {7, 0}};
  for (const auto& [table, records] : sizes) EXPECT_EQ(tables.recordCount(table), records) << table;
  EXPECT_EQ(tables.record(0, 21), "0; ;0.00;0.000;1;1;1;1;0;0;");
  EXPECT_EQ(tables.record(9, 5), cp1251("1;1;Переказ;0;0;"));
  EXPECT_EQ(tables.record(2, 1).substr(0, 3), "12;") << "the register's own number";
  // Each field ends in a semicolon, so counting semicolons counts fields.
  const std::pair<int, size_t> fields[] = {{2, 10}, {5, 8}, {8, 11}};
  for (const auto& [table, count] : fields)
    EXPECT_EQ(size_t(std::count(tables.record(table, 1).begin(), tables.record(table, 1).end(), ';')), count);
}

TEST_F(StateFolder, KeepsWrittenRecordsAcrossRuns) {
  const std::string text = cp1251("Відділ я;");
  {
    RegisterTables tables(1);
    tables.keepIn(dir);
    ASSERT_TRUE(tables.store(10, 20, text));
    EXPECT_EQ(readStoredRecords(dir, 10).at(20), text) << "on disk at once";
  }
  // The first tables are gone by now, which matters because a folder admits one user at a time.
  RegisterTables again(1);
  again.keepIn(dir);
  EXPECT_EQ(again.record(10, 20), text);
  EXPECT_EQ(again.record(10, 19), cp1251("Відділ 19;"));
  EXPECT_EQ(readStoredRecords(dir, 0).size(), 10000u) << "every table file is complete";
}

TEST_F(StateFolder, AppendsEachWriteAndRewritesTheFileInOrderAtTheEnd) {
  {
    RegisterTables tables(1);
    tables.keepIn(dir);
    tables.store(9, 2, "a;");
    tables.store(9, 1, "b;");
    tables.store(9, 2, "c;");
    EXPECT_EQ(readStoredRecords(dir, 9).at(2), "c;") << "the last line wins";
    const std::string appended = fileText(9);
    // The five complete records are followed by one line for each of the three writes, which makes
    // eight.
    EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 8);
  }
  const std::string text = fileText(9);
  // Each of the first two lines is 5 characters long, so 11 characters reach the start of record
  // 3. Record 2 keeps its last value, and the earlier "a;" is gone.
  EXPECT_EQ(text.substr(0, 11), "1\tb;\n2\tc;\n3") << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
}

TEST_F(StateFolder, ManyWritesKeepTheFileNearItsSize) {
  RegisterTables tables(1);
  tables.keepIn(dir);
  for (int i = 0; i < 1000; ++i) tables.store(5, 1, std::to_string(i) + ";");
  // A thousand appended lines of 5 to 7 bytes would take almost 7000 bytes. The tables are still
  // alive here, so the file must have been shortened during the run and not just at the end.
  EXPECT_LT(fileText(5).size(), 1000u);
  EXPECT_EQ(readStoredRecords(dir, 5).at(1), "999;");
}

TEST_F(StateFolder, RefusesAWrongFileNamingTheLine) {
  // Table 10 has 20 records, which makes 21 the first number out of range. Line numbers in the
  // messages count from 1.
  const std::pair<std::string, std::string> cases[] = {
      {"1\ta;\nno tab here\n", "line 2: no TAB"},
      {"21\ta;\n", "line 1: record number is not 1 to 20"},
      {"01x\ta;\n", "line 1: record number"},
      {"1\ta\rb;\n", "line 1: the text holds"},
      {"1\t" + std::string(100, 'a') + "\n", "line 1: the text is too long"},
  };
  for (const auto& [content, message] : cases) {
    writeFile(10, content);
    RegisterTables tables(1);
    try {
      tables.keepIn(dir);
      ADD_FAILURE() << "accepted " << content;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("table-10.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(fileText(10), content) << "a refused file is left as it was";
  }
}

TEST_F(StateFolder, ReadsAHandWrittenFileWithoutItsLastLineFeed) {
  // The lines are out of order and record 2 is missing, so it keeps its default. Spaces around the
  // text belong to the record.
  writeFile(6, "3\t  x  ;\n1\t;");
  RegisterTables tables(1);
  tables.keepIn(dir);
  EXPECT_EQ(tables.record(6, 1), ";");
  EXPECT_EQ(tables.record(6, 3), "  x  ;");
  EXPECT_EQ(tables.record(6, 2), cp1251("            м.Київ;"));
}

TEST_F(StateFolder, AllowsOneSimulatorPerFolder) {
  RegisterTables first(1);
  first.keepIn(dir);
  // Both objects live in one process, so whatever guards the folder must also hold between two
  // users within the same process.
  RegisterTables second(1);
  EXPECT_THROW(second.keepIn(dir), std::runtime_error);
}

}  // namespace
}  // namespace ks
