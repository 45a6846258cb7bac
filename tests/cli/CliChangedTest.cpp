// write --changed-from: only the records whose record text differs from the
// file the register is said to hold go on the line.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

// Runs the tool's write with --changed-from against a simulated register and checks which records
// reach the line. The tests put old and new table files in a test folder, some of them made by a
// read or a backup of the simulator itself. They then check the exit code, the summary in the
// error output and the write requests in the simulator's trace. Before the trace or the stored
// records are inspected, sim.sync() makes them show all that the tool has sent. Article rows come
// from articleRow, so a row differs from its seeded record just where a test edits it.
constexpr int kArticles = 0;

// The number, the name and the last field depend on r, so rows paired wrongly show up as
// differences: row 11 has "Item 11" and 4820000000011. That literal needs a type wider than 32
// bits, and r is widened to it before the addition.
std::vector<std::string> articleRow(int r) {
  return {std::to_string(r), "Item " + std::to_string(r), "1.50", "2.000", "1", "2", "3", "1", "0",
          std::to_string(4820000000000 + r)};
}

// A register state folder whose articles are the rows of articleRow.
void seedArticles(const TestFolder& folder) {
  // Makes the missing parents too and accepts a folder that already exists. The tests seed the
  // folder first and start the simulator on it afterwards.
  std::filesystem::create_directories(folder / "state");
  std::string lines;
  // Each record gets one line of number, TAB, record text and LF, so the rule that the last line
  // wins never comes into play. encodedRow also builds the expected values, which keeps seed and
  // expectation in the same form.
  for (int r = 1; r <= 10000; ++r) lines += std::to_string(r) + "\t" + encodedRow(kArticles, articleRow(r)) + "\n";
  writeFile(folder / "state/table-0.txt", lines);
}

TEST(CliChanged, OnlyRecordsWhoseTextDiffersAreSent) {
  TestFolder folder;
  seedArticles(folder);
  SimProcess sim({"--state", folder / "state"});
  // The same rows as the seeded state, so what the tool is told about the register is true here.
  writeFile(folder / "old.art", gridFile(10000, articleRow));

  // Two new prices, one new name; a price written "1.5" instead of "1.50"
  // and a quantity "2" instead of "2.000" are the same record on the line.
  writeFile(folder / "new.art", gridFile(10000, [](int r) {
              // Five rows are edited but three differ once encoded: 17 and 9999 in price, 5000 in
              // name. A comparison of the raw file text would count 40 and 41 as well and report
              // five.
              auto row = articleRow(r);
              if (r == 17 || r == 9999) row[2] = "3.20";
              if (r == 5000) row[1] = "Renamed";
              if (r == 40) row[2] = "1.5";
              if (r == 41) row[3] = "2";
              return row;
            }));
  const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "--changed-from", "old.art",
                                           "write", "articles", "new.art"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("articles: 3 changed records sent, 9997 unchanged"), std::string::npos) << result.err;
  sim.sync();
  // The list must match exactly, so an extra write of record 40 or 41 fails the test even if the
  // summary were right. 10000 rows less these three give the 9997 unchanged.
  EXPECT_EQ(writeRequests(sim.trace(), 0), (std::vector<int>{17, 5000, 9999}));
  const auto stored = sim.storedRecords(0);
  EXPECT_EQ(stored.at(17), encodedRow(kArticles, {"17", "Item 17", "3.20", "2.000", "1", "2", "3", "1", "0",
                                                  "4820000000017"}));
  // Record 40 was not sent, so it keeps the seeded text with the price in its "1.50" form.
  EXPECT_EQ(stored.at(40), encodedRow(kArticles, articleRow(40)));

  // The same file again: nothing differs, nothing is sent.
  sim.clearTrace();
  // OLD and FILE are one file here. The trace was cleared just before, so the three writes of the
  // first run can't be taken for new ones.
  const CtlResult again = runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "--changed-from", "new.art",
                                          "write", "articles", "new.art"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  sim.sync();
  EXPECT_TRUE(writeRequests(sim.trace(), 0).empty());
}

// OLD is in the row layout of the write, as a read with the same --range
// makes it: row r of OLD and row r of FILE stand for the same device record.
TEST(CliChanged, RangeComparesRowRWithRowROfOld) {
  TestFolder folder;
  seedArticles(folder);
  SimProcess sim({"--state", folder / "state"});
  // 1:3@11 pairs file rows 1 to 3 with device records 11 to 13, so the read puts record 11 in row
  // 1 of old.art. The check of the first line confirms that layout before the write depends on it.
  const CtlResult read =
      runCtl(folder, {"--port", sim.linkPath(), "--range", "1:3@11", "read", "articles", "old.art"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const std::string old = fileText(folder / "old.art");
  ASSERT_EQ(fileLine(old, 1), encodedRow(kArticles, articleRow(11)));
  writeFile(folder / "new.art", gridFile(10000, [&](int r) {
              // Rows 1 to 3 carry articles 11 to 13, and the rows outside the range are ten empty
              // fields. With the new price in row 1, just device record 11 differs.
              auto row = r <= 3 ? articleRow(r + 10) : std::vector<std::string>(10);
              if (r == 1) row[2] = "7.77";
              return row;
            }));
  sim.clearTrace();
  const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), "--range", "1:3@11", "--changed-from",
                                           "old.art", "write", "articles", "new.art"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("1 changed records sent, 2 unchanged"), std::string::npos) << result.err;
  sim.sync();
  // Row 1 lands on device record 11, so the request carries 11 and not the row number.
  EXPECT_EQ(writeRequests(sim.trace(), 0), (std::vector<int>{11}));
  auto sent = articleRow(11);
  sent[2] = "7.77";
  EXPECT_EQ(sim.storedRecords(0).at(11), encodedRow(kArticles, sent));
}

// A backup is in full layout, whatever the write's --range: row r of its
// file is device record r. So is a series backup's folder.
TEST(CliChanged, ABackupComparesRecordRWithRowR) {
  TestFolder folder;
  seedArticles(folder);
  // Each of the two registers gets its own subfolder with a copy of the seeded table, so both
  // start with the same articles.
  for (const char* ecr : {"ecr-01", "ecr-02"}) {
    std::filesystem::create_directories(std::filesystem::path(folder / "state") / ecr);
    std::filesystem::copy_file(folder / "state/table-0.txt", std::filesystem::path(folder / "state") / ecr / "table-0.txt");
  }
  SimProcess sim({"--ecr", "1,2", "--state", folder / "state"});
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "backup", "bk"}).exitCode, 0);
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "--ecr", "1,2", "backup", "series"}).exitCode,
            0);
  // Row 1 stands for device record 11 and must be compared with row 11 of the backup. Pairing it
  // with row 1 would set "Item 11" against "Item 1", and all three rows would count as changed.
  writeFile(folder / "new.art", gridFile(10000, [&](int r) {
              auto row = r <= 3 ? articleRow(r + 10) : std::vector<std::string>(10);
              if (r == 1) row[2] = "7.77";
              return row;
            }));
  const struct {
    std::vector<std::string> old;
    const char* says;
  } cases[] = {
      {{"--changed-from", "bk/articles.art"}, "1 changed records sent, 2 unchanged"},
      {{"--ecr", "1,2", "--changed-from", "series"}, "register 2: articles: 1 changed records sent, 2 unchanged"},
  };
  // The second case still expects a write to both registers, although the first has already stored
  // 7.77 in one of them. The comparison is with the saved files, which the writes don't alter.
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--port", sim.linkPath(), "--range", "1:3@11"};
    arguments.insert(arguments.end(), c.old.begin(), c.old.end());
    arguments.insert(arguments.end(), {"write", "articles", "new.art"});
    sim.clearTrace();
    const CtlResult result = runCtl(folder, arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    sim.sync();
    // Two old arguments mean a single register and one write of record 11. The series case has
    // four, and each of its two registers gets that write.
    const std::vector<int> expected = c.old.size() == 2 ? std::vector<int>{11} : std::vector<int>{11, 11};
    EXPECT_EQ(writeRequests(sim.trace(), 0), expected) << c.says;
  }
}

// A backup that did not read a table whole is not what the register holds:
// refused as OLD, with restore's words, and the backup says what it saved.
TEST(CliChanged, AFailedBackupIsRefused) {
  TestFolder folder;
  // Record 3 of device table 10, the departments, fails on reading. With --on-error=skip the
  // backup carries on past it, but still ends with exit code 1.
  SimProcess sim({"--ecr", "1,2", "--error-record", "10:3"});
  const CtlResult backup =
      runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "--on-error=skip", "backup", "bk"});
  ASSERT_EQ(backup.exitCode, 1) << backup.err;
  EXPECT_EQ(backup.err.find("older files"), std::string::npos) << backup.err;
  EXPECT_NE(backup.err.find("7 of the eight tables saved whole in bk; saved with gaps (the records not read are "
                            "empty rows): departments.otd; restore refuses this folder"),
            std::string::npos)
      << backup.err;
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "--ecr", "1,2", "--baud", "115200", "--on-error=skip",
                            "backup", "series"})
                .exitCode,
            1);
  writeFile(folder / "new.otd", gridFile(20, [](int r) { return std::vector<std::string>{"New " + std::to_string(r)}; }));
  const std::vector<std::string> cases[] = {
      {"--changed-from", "bk/departments.otd"},
      {"--ecr", "1,2", "--changed-from", "series"},
  };
  // Cleared once before the loop, so the check after it covers both refused writes together.
  sim.clearTrace();
  for (const auto& old : cases) {
    std::vector<std::string> arguments = {"--port", sim.linkPath()};
    arguments.insert(arguments.end(), old.begin(), old.end());
    arguments.insert(arguments.end(), {"write", "departments", "new.otd"});
    const CtlResult result = runCtl(folder, arguments);
    // Exit code 2 marks a refusal before anything is sent, unlike the 1 of the backup that ran but
    // left gaps.
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("did not read every table; its manifest names: departments.otd"), std::string::npos)
        << result.err;
  }
  sim.sync();
  EXPECT_TRUE(writeRequests(sim.trace(), 10).empty());
  // Another table of the same backup is whole, and serves.
  writeFile(folder / "new.art", fileText(folder / "bk/articles.art"));
  // The refusal goes by table, not by folder: articles.art from the same backup is accepted as
  // OLD. new.art is a copy of it.
  const CtlResult whole =
      runCtl(folder, {"--port", sim.linkPath(), "--changed-from", "bk/articles.art", "write", "articles", "new.art"});
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
}

// OLD may be a CSV file, as FILE may.
TEST(CliChanged, OldMayBeCsv) {
  SimProcess sim;
  TestFolder folder;
  writeFile(folder / "d.otd", gridFile(20, [](int r) { return std::vector<std::string>{"Dept " + std::to_string(r)}; }));
  ASSERT_EQ(runCtl(folder, {"convert", "d.otd", "d.csv"}).exitCode, 0);
  // d.csv and d.otd hold the same 20 names in two formats, so nothing counts as changed. The
  // register was never sent these names, which shows that OLD alone decides.
  const CtlResult result =
      runCtl(folder, {"--port", sim.linkPath(), "--changed-from", "d.csv", "write", "departments", "d.otd"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("0 changed records sent, 20 unchanged"), std::string::npos) << result.err;
}

// No simulator runs and no --port is given, so each refusal has to come before the tool needs a
// register.
TEST(CliChanged, RefusedWhereItDoesNotApply) {
  TestFolder folder;
  writeFile(folder / "svc.slu", "1;0;2;1;0;1;0;1;2;7;;\r\n");
  writeFile(folder / "d.otd", gridFile(20, [](int) { return std::vector<std::string>{"a"}; }));
  // says is a part of the expected message, not the whole. old.art is never created, so its case
  // also shows that the extension is judged before the file is opened.
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--changed-from", "d.otd", "read", "departments", "x.otd"}, "applies to write only"},
      {{"--changed-from", "svc.slu", "write", "service", "svc.slu"}, "applies to the grid tables"},
      {{"--changed-from", "missing.otd", "write", "departments", "d.otd"}, "missing.otd"},
      {{"--changed-from", "old.art", "write", "departments", "d.otd"},
       "old.art has the extension of the articles table (.ART), not of the departments table (.OTD)"},
      {{"--changed", "read", "departments", "x.otd"}, "--changed applies to write only"},
      {{"--changed", "write", "service", "svc.slu"}, "--changed applies to the grid tables"},
      {{"--changed", "--changed-from", "d.otd", "write", "departments", "d.otd"}, "give one of them"},
  };
  for (const auto& c : cases) {
    const CtlResult result = runCtl(folder, c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace ks
