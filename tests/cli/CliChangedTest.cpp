// write --changed-from: only the records whose record text differs from the
// file the register is said to hold go on the line.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

constexpr int kArticles = 0;

std::vector<std::string> articleRow(int r) {
  return {std::to_string(r), "Item " + std::to_string(r), "1.50", "2.000", "1", "2", "3", "1", "0",
          std::to_string(4820000000000 + r)};
}

// A register state folder whose articles are the rows of articleRow.
void seedArticles(const TestFolder& folder) {
  std::filesystem::create_directories(folder / "state");
  std::string lines;
  for (int r = 1; r <= 10000; ++r) lines += std::to_string(r) + "\t" + encodedRow(kArticles, articleRow(r)) + "\n";
  writeFile(folder / "state/table-0.txt", lines);
}

TEST(CliChanged, OnlyRecordsWhoseTextDiffersAreSent) {
  TestFolder folder;
  seedArticles(folder);
  SimProcess sim({"--state", folder / "state"});
  writeFile(folder / "old.art", gridFile(10000, articleRow));

  // Two new prices, one new name; a price written "1.5" instead of "1.50"
  // and a quantity "2" instead of "2.000" are the same record on the line.
  writeFile(folder / "new.art", gridFile(10000, [](int r) {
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
  EXPECT_EQ(writeRequests(sim.trace(), 0), (std::vector<int>{17, 5000, 9999}));
  const auto stored = sim.storedRecords(0);
  EXPECT_EQ(stored.at(17), encodedRow(kArticles, {"17", "Item 17", "3.20", "2.000", "1", "2", "3", "1", "0",
                                                  "4820000000017"}));
  EXPECT_EQ(stored.at(40), encodedRow(kArticles, articleRow(40)));

  // The same file again: nothing differs, nothing is sent.
  sim.clearTrace();
  const CtlResult again = runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "--changed-from", "new.art",
                                          "write", "articles", "new.art"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  sim.sync();
  EXPECT_TRUE(writeRequests(sim.trace(), 0).empty());
}

// With --range the rows go to other device records: each row is compared
// with the record it goes to, which is that record's row of OLD.
TEST(CliChanged, RangeComparesEachRowWithTheRecordItGoesTo) {
  SimProcess sim;
  TestFolder folder;
  writeFile(folder / "new.art", gridFile(10000, articleRow));
  writeFile(folder / "old.art", gridFile(10000, [](int r) {
              auto row = r > 800 && r <= 1000 ? articleRow(r - 800) : articleRow(r);
              if (r == 850) row[2] = "9.99";
              return row;
            }));
  const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), "--range", "1:200@801", "--changed-from",
                                           "old.art", "write", "articles", "new.art"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("1 changed records sent, 199 unchanged"), std::string::npos) << result.err;
  sim.sync();
  EXPECT_EQ(writeRequests(sim.trace(), 0), (std::vector<int>{850}));
  EXPECT_EQ(sim.storedRecords(0).at(850), encodedRow(kArticles, articleRow(50)));
}

TEST(CliChanged, RefusedWhereItDoesNotApply) {
  TestFolder folder;
  writeFile(folder / "svc.slu", "1;0;2;1;0;1;0;1;2;7;;\r\n");
  writeFile(folder / "d.otd", gridFile(20, [](int) { return std::vector<std::string>{"a"}; }));
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--changed-from", "d.otd", "read", "departments", "x.otd"}, "applies to write only"},
      {{"--changed-from", "svc.slu", "write", "service", "svc.slu"}, "applies to the grid tables"},
      {{"--changed-from", "missing.otd", "write", "departments", "d.otd"}, "missing.otd"},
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
