// backup and restore: one register's tables copied into another through a
// folder of table files.

#include <gtest/gtest.h>

#include "cli/TableFiles.h"
#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

TEST(CliBackup, BackupThenRestoreIntoAnotherRegisterGivesIdenticalTables) {
  SimProcess first;
  TestFolder folder;
  // Make the first register differ from a fresh one. (A fresh register's
  // operator names, "Оператор1" and on, are longer than the eight letters a
  // write sends, so they would not come back as they were.)
  writeFile(folder / "ops.opr", gridFile(20, [](int r) {
              return std::vector<std::string>{std::to_string(r + 10), cp1251("Каса ") + std::to_string(r), "1"};
            }));
  writeFile(folder / "deps.otd", gridFile(20, [](int r) {
              return std::vector<std::string>{cp1251("Відділ ") + std::to_string(r + 100)};
            }));
  writeFile(folder / "register.pak", "7;1;1;30;1;0;1;4;8;100;\r\n");
  for (const auto& [table, file] :
       {std::pair{"operators", "ops.opr"}, {"departments", "deps.otd"}, {"register", "register.pak"}})
    ASSERT_EQ(runCtl(folder, {"--port", first.linkPath(), "write", table, file}).exitCode, 0) << table;

  const CtlResult backup = runCtl(folder, {"--port", first.linkPath(), "backup", "saved"});
  ASSERT_EQ(backup.exitCode, 0) << backup.err;
  first.sync();
  for (int page = 0; page < kPageCount; ++page) {
    const TableInfo& table = tableInfo(page);
    const std::string file = folder / ("saved/" + backupFileName(page));
    EXPECT_EQ(fileText(file), fileOfRecords(first.storedRecords(table.deviceTable), 1, table.records)) << table.name;
  }

  SimProcess second;
  const CtlResult restore = runCtl(folder, {"--port", second.linkPath(), "restore", "saved"});
  ASSERT_EQ(restore.exitCode, 0) << restore.err;
  second.sync();
  for (int page = 0; page < kPageCount; ++page) {
    const int table = tableInfo(page).deviceTable;
    EXPECT_EQ(second.storedRecords(table), first.storedRecords(table)) << tableInfo(page).name;
  }
}

}  // namespace
}  // namespace ks
