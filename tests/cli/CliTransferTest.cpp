// read, write and clear against the simulated register: the files and the
// register's stored records must agree, record for record.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// These are table page numbers, as encodedRow() and clearedRecord() take them. sim.storedRecords()
// takes the register's own numbers instead: departments are page 3 here but 10 there, while
// articles are 0 in both.
constexpr int kArticles = 0, kDepartments = 3;

// Row r carries its own number in three of its fields, so a record stored one place off cannot
// compare equal. Row 7 ends in 4820000000007; that literal does not fit a 32-bit int, so the sum
// is made in a wider type.
std::vector<std::string> articleRow(int r) {
  return {std::to_string(r), "Item " + std::to_string(r), "1.50", "2.000", "1", "2", "3", "1", "0",
          std::to_string(4820000000000 + r)};
}

std::vector<std::string> departmentRow(int r) { return {cp1251("Відділ продажу ") + std::to_string(r)}; }

TEST(CliTransfer, ReadWritesTheRegistersRecordsIntoTheFile) {
  SimProcess sim;
  TestFolder folder;
  // The table is named by its file extension here and by its page number in the next command, so
  // two of the accepted spellings are also tried against a register.
  const CtlResult grid = runCtl(folder, {"--port", sim.linkPath(), "read", "opr", "ops.opr"});
  ASSERT_EQ(grid.exitCode, 0) << grid.err;
  const CtlResult parameters = runCtl(folder, {"--port", sim.linkPath(), "read", "7", "svc.slu"});
  ASSERT_EQ(parameters.exitCode, 0) << parameters.err;
  sim.sync();
  // Operators fill records 1 to 20, while the service parameters are the single record 1.
  EXPECT_EQ(fileText(folder / "ops.opr"), fileOfRecords(sim.storedRecords(3), 1, 20));
  EXPECT_EQ(fileText(folder / "svc.slu"), fileOfRecords(sim.storedRecords(8), 1, 1));
}

TEST(CliTransfer, WriteStoresEveryRecordOfTheFile) {
  SimProcess sim;
  TestFolder folder;
  // A file named in the shop's own code page is found by the bytes of its name.
  const std::string departmentsFile = cp1251("відділи.otd");
  writeFile(folder / departmentsFile, gridFile(20, departmentRow));
  // The line end belongs to the file only: the stored record is compared below without its \r\n,
  // but with both closing semicolons.
  writeFile(folder / "svc.slu", "1;0;2;1;0;1;0;1;2;7;;\r\n");
  const CtlResult grid = runCtl(folder, {"--port", sim.linkPath(), "write", "departments", departmentsFile});
  ASSERT_EQ(grid.exitCode, 0) << grid.err;
  const CtlResult parameters = runCtl(folder, {"--port", sim.linkPath(), "write", "service", "svc.slu"});
  ASSERT_EQ(parameters.exitCode, 0) << parameters.err;
  sim.sync();
  const auto departments = sim.storedRecords(10);
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(departments.at(r), encodedRow(kDepartments, departmentRow(r))) << r;
  EXPECT_EQ(sim.storedRecords(8).at(1), "1;0;2;1;0;1;0;1;2;7;;");
}

TEST(CliTransfer, ReadAndWriteTakeCsvFiles) {
  SimProcess sim;
  TestFolder folder;
  // The CSV is UTF-8 with a byte order mark, and its first column says which row a line fills. Row
  // 2 alone is given, so the rows around it have to come from somewhere else.
  writeFile(folder / "deps.csv", "\xEF\xBB\xBFРяд;Название отдела (22 символа)\r\n2;Відділ 2\r\n");
  const CtlResult written = runCtl(folder, {"--port", sim.linkPath(), "write", "departments", "deps.csv"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  // The extension is in capitals to show that the CSV format is recognised in either case.
  const CtlResult read = runCtl(folder, {"--port", sim.linkPath(), "read", "departments", "back.CSV"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  // The whole table is read, yet the file has one data line again: empty rows are left out of a
  // CSV.
  EXPECT_EQ(fileText(folder / "back.CSV"), fileText(folder / "deps.csv"));
  sim.sync();
  EXPECT_EQ(sim.storedRecords(10).at(2), cp1251("Відділ 2;"));
  // Row 1 was not in the CSV and is an empty record, which still has its closing semicolon.
  EXPECT_EQ(sim.storedRecords(10).at(1), ";");
}

// The refusal names the record and field, and shows a byte that cannot be
// seen (an invisible 0x98, a NUL) by its code, the reason kept whole.
TEST(CliTransfer, WriteRefusesARowThatCannotBeEncodedBeforeSendingAnything) {
  struct Case {
    size_t field;
    std::string value;
    std::string said;
  };
  const std::vector<Case> cases = {
      {2, "1.5o", "record 9000, field 3 (Цена): \"1.5o\" is not a number; nothing was sent"},
      {2, "1\x98,5", "record 9000, field 3 (Цена): \"1<0x98>,5\" is not a number; nothing was sent"},
      {1, std::string("\x98\xff\0bad", 6), "record 9000, field 2 (Название): \"<0x98>я<0x00>bad\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    SimProcess sim;
    TestFolder folder;
    writeFile(folder / "prices.art", gridFile(10000, [&](int r) {
                auto row = articleRow(r);
                if (r == 9000) row[c.field] = c.value;
                return row;
              }));
    const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), "write", "articles", "prices.art"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("; nothing was sent"), std::string::npos) << result.err;
    sim.sync();
    EXPECT_TRUE(sim.trace().empty());
  }
}

TEST(CliTransfer, RangeMapsArticleRowsOntoDeviceRecords) {
  SimProcess sim;
  TestFolder folder;
  const std::string file = gridFile(10000, articleRow);
  writeFile(folder / "items.art", file);
  // "5:7@100" puts file rows 5 to 7 into device records 100 to 102, so a row lands at 95 + row.
  // Records 99 and 103 are the neighbours on either side and must still hold their defaults.
  const CtlResult write =
      runCtl(folder, {"--port", sim.linkPath(), "--range", "5:7@100", "write", "articles", "items.art"});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  sim.sync();
  // This copy also serves the read below, which does not change the register.
  auto stored = sim.storedRecords(0);
  EXPECT_EQ(stored.at(99), clearedRecord(kArticles, 99));
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(stored.at(95 + row), encodedRow(kArticles, articleRow(row))) << row;
  EXPECT_EQ(stored.at(103), clearedRecord(kArticles, 103));

  // A range read into an existing file replaces only the rows of the range.
  const CtlResult read =
      runCtl(folder, {"--port", sim.linkPath(), "--range", "2:4@101", "read", "articles", "items.art"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const std::string updated = fileText(folder / "items.art");
  EXPECT_EQ(fileLine(updated, 1), fileLine(file, 1));
  EXPECT_EQ(fileLine(updated, 2), stored.at(101));
  EXPECT_EQ(fileLine(updated, 3), stored.at(102));
  EXPECT_EQ(fileLine(updated, 4), stored.at(103));
  EXPECT_EQ(fileLine(updated, 5), fileLine(file, 5));
  EXPECT_EQ(fileLine(updated, 10000), fileLine(file, 10000));
}

// A record read replaces its whole row of the file: a short record empties
// the fields it did not carry, an empty record (its header fields only) the
// whole row; a last field without its ";" is the field it is. Only the rows
// of the range change.
TEST(CliTransfer, ARangeReadReplacesWholeRows) {
  TestFolder folder;
  std::filesystem::create_directories(folder / "state");
  writeFile(folder / "state/table-0.txt", "29\t" + encodedRow(kArticles, articleRow(29)) + "\n30\t" +
                                              encodedRow(kArticles, articleRow(30)) + "\n31\t31;Short;\n32\t32;Item32;1.50\n33\t\n");
  SimProcess sim({"--state", folder / "state"});
  const std::string file = gridFile(10000, articleRow);
  writeFile(folder / "items.art", file);
  const CtlResult read =
      runCtl(folder, {"--port", sim.linkPath(), "--range", "17:21@29", "read", "articles", "items.art"});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const std::string updated = fileText(folder / "items.art");
  EXPECT_EQ(fileLine(updated, 16), fileLine(file, 16));
  EXPECT_EQ(fileLine(updated, 17), encodedRow(kArticles, articleRow(29)));
  EXPECT_EQ(fileLine(updated, 19), "31;Short;;;;;;;;;");
  EXPECT_EQ(fileLine(updated, 20), "32;Item32;1.50;;;;;;;;");
  EXPECT_EQ(fileLine(updated, 21), ";;;;;;;;;;");
  EXPECT_EQ(fileLine(updated, 22), fileLine(file, 22));
}

// A record skipped in a range read into an existing file leaves its row as
// the file had it, and the end says so.
TEST(CliTransfer, ASkippedRecordOfARangeReadKeepsTheFilesRow) {
  SimProcess sim({"--error-record", "0:30"});
  TestFolder folder;
  const std::string file = gridFile(10000, articleRow);
  writeFile(folder / "items.art", file);
  const CtlResult read = runCtl(folder, {"--port", sim.linkPath(), "--on-error=skip", "--range", "17:19@29", "read",
                                         "articles", "items.art"});
  EXPECT_EQ(read.exitCode, 1) << read.err;
  EXPECT_NE(read.err.find("items.art: rows 18 (device record 30), not read, keep the file's earlier contents"),
            std::string::npos)
      << read.err;
  EXPECT_EQ(fileLine(fileText(folder / "items.art"), 18), fileLine(file, 18));
}

// Fields the register sends beyond the table's layout cannot be kept: the
// read takes the table's fields and names the records, on stderr and in the
// report.
TEST(CliTransfer, ARecordWithMoreFieldsThanTheTableIsNamed) {
  SimProcess sim({"--extra-fields", "2"});
  TestFolder folder;
  const CtlResult grid =
      runCtl(folder, {"--port", sim.linkPath(), "--json", "--range", "1:3@6", "read", "articles", "a.art"});
  EXPECT_EQ(grid.exitCode, 0) << grid.err;
  EXPECT_NE(grid.err.find("articles: device records whose reply held more fields than the table has (10; the rest "
                          "could not be kept): 6-8"),
            std::string::npos)
      << grid.err;
  EXPECT_NE(grid.out.find("\"more_fields_records\": [6, 7, 8]"), std::string::npos) << grid.out;
  sim.sync();
  EXPECT_EQ(fileLine(fileText(folder / "a.art"), 1), sim.storedRecords(0).at(6));

  const CtlResult parameters = runCtl(folder, {"--port", sim.linkPath(), "read", "service", "s.slu"});
  EXPECT_EQ(parameters.exitCode, 0) << parameters.err;
  EXPECT_NE(parameters.err.find("service: record whose reply held more fields than the table has (11; the rest "
                                "could not be kept): 1"),
            std::string::npos)
      << parameters.err;
}

// A record the register holds that a write would refuse (a parameter box
// outside its values, a byte that cannot be sent) is read and saved as it
// is, with a warning that a write of the file will be refused.
TEST(CliTransfer, AParameterReadWithABoxOutsideItsValuesWarns) {
  TestFolder folder;
  std::filesystem::create_directories(folder / "state");
  writeFile(folder / "state/table-2.txt", "1\t1;9;1;50;0;0;0;0;3;0;\n");
  writeFile(folder / "state/table-10.txt", "3\tX\x98Y;\n5\tA\x01;\n7\tA\x7f;\n9\tA\x11;\n11\tA\x13;\n12\tA\x1a;\n14\tA\x98;\n");
  SimProcess sim({"--state", folder / "state"});
  const CtlResult read = runCtl(folder, {"--port", sim.linkPath(), "--json", "read", "register", "r.pak"});
  EXPECT_EQ(read.exitCode, 0) << read.err;
  EXPECT_NE(read.err.find("warning: r.pak: the record, field 2"), std::string::npos) << read.err;
  EXPECT_NE(read.err.find("a write or restore of this file is refused until it is mended"), std::string::npos)
      << read.err;
  EXPECT_NE(read.out.find("\"not_writable\""), std::string::npos) << read.out;
  EXPECT_EQ(fileText(folder / "r.pak"), "1;9;1;50;0;0;0;0;3;0;\r\n");
  EXPECT_EQ(runCtl(folder, {"--port", sim.linkPath(), "write", "register", "r.pak"}).exitCode, 2);

  // The same for a grid record holding a byte that cannot be sent, in a
  // backup too.
  const CtlResult grid = runCtl(folder, {"--port", sim.linkPath(), "read", "departments", "d.otd"});
  EXPECT_EQ(grid.exitCode, 0) << grid.err;
  EXPECT_NE(grid.err.find("warning: d.otd: record 3, field 1"), std::string::npos) << grid.err;
  // Five are named, the rest counted.
  EXPECT_NE(grid.err.find("warning: d.otd: and 2 more records that a write of this file would refuse"),
            std::string::npos)
      << grid.err;
  const CtlResult backup = runCtl(folder, {"--port", sim.linkPath(), "backup", "bk"});
  EXPECT_NE(backup.err.find("warning: bk/departments.otd: record 3"), std::string::npos) << backup.err;
}

// With --cut a text longer than its field goes as its first characters, and
// the write says what it cut, on stderr and in the report.
TEST(CliTransfer, CutSendsTheFirstCharactersOfALongText) {
  SimProcess sim;
  TestFolder folder;
  writeFile(folder / "long.otd", gridFile(20, [](int r) { return std::vector<std::string>{std::string(r == 3 ? 30 : 5, 'N')}; }));
  const CtlResult result =
      runCtl(folder, {"--port", sim.linkPath(), "--json", "--cut", "write", "departments", "long.otd"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(sim.storedRecords(10).at(3), std::string(22, 'N') + ";");
  const std::string said =
      "long.otd: --cut sends 1 fields cut or rounded: record 3, field 1 (Название отдела (22 символа)): 30 characters "
      "as 22";
  EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("\"kind\": \"cut_or_rounded\", \"text\": \"" + said), std::string::npos) << result.out;

  writeFile(folder / "prices.art", gridFile(10000, [](int r) {
              return std::vector<std::string>{"1", r == 2 ? std::string(25, 'x') : "x", r <= 8 ? "1.005" : "1", "1",
                                              "1", "1", "1", "1", "0", "0"};
            }));
  const CtlResult rounded =
      runCtl(folder, {"--port", sim.linkPath(), "--cut", "--range", "1:9@51", "write", "articles", "prices.art"});
  ASSERT_EQ(rounded.exitCode, 0) << rounded.err;
  EXPECT_NE(rounded.err.find("prices.art: --cut sends 9 fields cut or rounded, first row 1 (device record 51), field 3 "
                             "(Цена): 1.005 as 1.01; row 2 (device record 52), field 2 (Название)"),
            std::string::npos)
      << rounded.err;
}

TEST(CliTransfer, ClearWritesTheDefaultRecordsWithThePasswordSetting) {
  SimProcess sim;
  TestFolder folder;
  writeFile(folder / "deps.otd", gridFile(20, departmentRow));
  // The departments are filled first so that the clear has something to replace.
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "write", "departments", "deps.otd"}).exitCode, 0);
  const CtlResult departments = runCtl(folder, {"--port", sim.linkPath(), "clear", "departments"});
  EXPECT_EQ(departments.exitCode, 0) << departments.err;

  // The passwords come from the setting; a broken one stops the clear before
  // anything is sent.
  std::filesystem::create_directories(folder / "config/ks740cfg");
  std::string setting = "[OperatorPasswords]\n";
  // Operator1 gets 41 and Operator20 gets 60, so each password tells which operator it belongs to;
  // operator 2 is checked below as 42.
  for (int n = 1; n <= 20; ++n) setting += "Operator" + std::to_string(n) + "=" + std::to_string(40 + n) + "\n";
  writeFile(folder / "config/ks740cfg/ks740cfg.conf", setting);
  const CtlResult operators = runCtl(folder, {"--port", sim.linkPath(), "clear", "operators"});
  EXPECT_EQ(operators.exitCode, 0) << operators.err;
  sim.sync();
  const auto stored = sim.storedRecords(10);
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(stored.at(r), clearedRecord(kDepartments, r)) << r;
  EXPECT_EQ(sim.storedRecords(3).at(2), cp1251("42;Оператор2;0;"));

  // The earlier commands left traffic in the trace; without this the final check for an empty
  // trace would fail on theirs.
  sim.clearTrace();
  writeFile(folder / "config/ks740cfg/ks740cfg.conf", "[OperatorPasswords]\nOperator3=abc\n");
  const CtlResult broken = runCtl(folder, {"--port", sim.linkPath(), "clear", "operators"});
  EXPECT_EQ(broken.exitCode, 2);
  // The line and the operator are named, never the text of a password.
  EXPECT_NE(broken.err.find("line 2: the default password of Operator3"), std::string::npos) << broken.err;
  EXPECT_EQ(broken.err.find("abc"), std::string::npos) << broken.err;
  sim.sync();
  EXPECT_TRUE(sim.trace().empty());
}

}  // namespace
}  // namespace ks
