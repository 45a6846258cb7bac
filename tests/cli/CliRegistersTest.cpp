// --ecr LIST (several registers on one line), --json and the journal,
// against a simulator that answers registers 1 and 3 on one line: register 2
// is silent.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "sim/RegisterLine.h"
#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"
#include "tests/support/StoredRecords.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// One table has two numbers here: encodedRow and clearedRecord take kDepartments, while
// readStoredRecords takes kDepartmentsTable. Swapping them would compare against another table's
// layout or records.
constexpr int kDepartments = 3, kDepartmentsTable = 10;

// A row of one field. The Cyrillic part goes through cp1251 and the digits are plain ASCII, so the
// tests also carry bytes above 0x7F to the register and back.
std::vector<std::string> departmentRow(int r) { return {cp1251("Відділ ") + std::to_string(r)}; }

// Reads the register's own folder below the simulator's state folder afresh on every call. Call
// sim.sync() after a run and before this, as the tests here do, or the records may be looked at
// too early.
std::map<int, std::string> departmentsOf(const SimProcess& sim, int ecr) {
  return readStoredRecords(RegisterLine::stateFolder(sim.stateDir(), ecr, true), kDepartmentsTable);
}

bool says(const CtlResult& result, const std::string& text) { return result.err.find(text) != std::string::npos; }

// Parses the whole of stdout as one document, so a stray message printed there beside the JSON
// fails the test. EXPECT does not stop: after a parse error the returned object is empty and later
// lookups yield 0, false or "".
QJsonObject json(const CtlResult& result) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out;
  return document.object();
}

// GoogleTest builds a new fixture for each test, so each starts with its own simulator and folder,
// and no records, files or journal lines carry over from another test.
class CliRegisters : public testing::Test {
 protected:
  SimProcess sim{{"--ecr", "1,3"}};
  TestFolder folder;
  std::vector<std::string> line() const { return {"--port", sim.linkPath(), "--baud", "115200"}; }
  // Puts the port and baud rate before the test's own arguments, so a test gives only its register
  // list, options and command.
  CtlResult run(std::vector<std::string> arguments) {
    std::vector<std::string> all = line();
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runCtl(folder, all);
  }
};

TEST_F(CliRegisters, ProbeReportsWhichRegistersAnswered) {
  // The range takes in the silent register 2, and that one missing answer is enough for exit 1
  // although two registers are done.
  const CtlResult probe = run({"--ecr", "1-3", "--json", "probe"});
  EXPECT_EQ(probe.exitCode, 1) << probe.err;
  for (const char* line : {"register 1: done", "register 2: did not answer", "register 3: done",
                           "registers that answered: 1, 3", "registers that did not answer: 2"})
    EXPECT_TRUE(says(probe, line)) << line << "\n" << probe.err;
  const QJsonObject report = json(probe);
  EXPECT_EQ(report["command"].toString(), "probe");
  EXPECT_EQ(report["exit"].toInt(), 1);
  const QJsonArray registers = report["registers"].toArray();
  ASSERT_EQ(registers.size(), 3);
  // Index i stands for register i + 1, so i == 1 is the silent register 2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(registers[i]["register"].toInt(), i + 1);
    EXPECT_EQ(registers[i]["answered"].toBool(), i != 1);
    EXPECT_EQ(registers[i]["outcome"].toString(), i != 1 ? "done" : "no_answer");
  }
  // The same probe without register 2 exits 0, which ties the 1 above to the silent register
  // alone.
  EXPECT_EQ(run({"--ecr", "1,3", "probe"}).exitCode, 0);
}

// One port for all: the silent register costs its probe, and the others are
// written all the same.
TEST_F(CliRegisters, WriteAndClearGoOnPastASilentRegister) {
  writeFile(folder / "deps.otd", gridFile(20, departmentRow));
  const CtlResult write = run({"--ecr", "1,2,3", "--json", "write", "departments", "deps.otd"});
  EXPECT_EQ(write.exitCode, 1) << write.err;
  EXPECT_TRUE(says(write, "register 2: did not answer")) << write.err;
  sim.sync();
  // Register 3 comes after the silent one in the list, so its twenty records show that the run
  // carried on, not just that it began.
  for (int ecr : {1, 3})
    for (int r = 1; r <= 20; ++r)
      EXPECT_EQ(departmentsOf(sim, ecr).at(r), encodedRow(kDepartments, departmentRow(r))) << ecr << " " << r;
  const QJsonArray registers = json(write)["registers"].toArray();
  ASSERT_EQ(registers.size(), 3);
  // Entries follow the order of the --ecr list: index 2 is register 3 and index 1 the silent
  // register 2.
  const QJsonObject table = registers[2]["tables"].toArray()[0].toObject();
  EXPECT_EQ(table["table"].toString(), "departments");
  EXPECT_EQ(table["operation"].toString(), "write");
  EXPECT_EQ(table["outcome"].toString(), "completed");
  EXPECT_EQ(table["sent"].toInt(), 20);
  EXPECT_EQ(table["files"].toArray()[0].toString(), "deps.otd");
  // The silent register's write is listed as attempted, with nothing done.
  const QJsonArray silent = registers[1]["tables"].toArray();
  // ASSERT, because the next line indexes element 0.
  ASSERT_EQ(silent.size(), 1);
  EXPECT_EQ(silent[0]["outcome"].toString(), "not_connected");

  // Register 2 is left out, so the clear can exit 0. Record 7 held a name from the write above, so
  // finding it cleared proves a change.
  const CtlResult clear = run({"--ecr", "1,3", "clear", "departments"});
  EXPECT_EQ(clear.exitCode, 0) << clear.err;
  sim.sync();
  for (int ecr : {1, 3}) EXPECT_EQ(departmentsOf(sim, ecr).at(7), clearedRecord(kDepartments, 7)) << ecr;
}

// Changed records are told apart per register: each is compared with its
// own file below OLD, not with what the register before it was given.
TEST_F(CliRegisters, ChangedFromComparesEveryRegisterWithItsOwnOld) {
  writeFile(folder / "old.otd", gridFile(20, [](int r) { return std::vector<std::string>{"Dept " + std::to_string(r)}; }));
  ASSERT_EQ(run({"--ecr", "1,3", "write", "departments", "old.otd"}).exitCode, 0);
  for (const char* ecr : {"ecr-01", "ecr-03"}) {
    std::filesystem::create_directories(folder / ("old/" + std::string(ecr)));
    std::filesystem::copy_file(folder / "old.otd", folder / ("old/" + std::string(ecr) + "/departments.otd"));
  }
  // Differs from old.otd in record 6 only, "Bakery" for "Dept 6": one record to send and 19
  // unchanged.
  writeFile(folder / "new.otd", gridFile(20, [](int r) {
              return std::vector<std::string>{r == 6 ? "Bakery" : "Dept " + std::to_string(r)};
            }));
  const CtlResult write = run({"--ecr", "1,3", "--json", "--changed-from", "old", "write", "departments", "new.otd"});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  const QJsonArray registers = json(write)["registers"].toArray();
  ASSERT_EQ(registers.size(), 2);
  // Both entries must show the same counts. Were register 3 compared with what register 1 had just
  // been given, it would show 0 sent and 20 unchanged.
  for (const auto& entry : registers) {
    const QJsonObject table = entry.toObject()["tables"].toArray()[0].toObject();
    EXPECT_TRUE(table["only_changed"].toBool());
    EXPECT_EQ(table["sent"].toInt(), 1);
    EXPECT_EQ(table["unchanged"].toInt(), 19);
    EXPECT_EQ(table["sent_records"].toArray(), QJsonArray{6});
  }
  sim.sync();
  for (int ecr : {1, 3}) EXPECT_EQ(departmentsOf(sim, ecr).at(6), "Bakery;") << ecr;
}

TEST_F(CliRegisters, BackupAndRestoreUseAFolderPerRegister) {
  // The two registers get different names, so a backup or restore that mixed up their folders
  // would show.
  writeFile(folder / "a.otd", gridFile(20, [](int r) { return std::vector<std::string>{"A" + std::to_string(r)}; }));
  writeFile(folder / "b.otd", gridFile(20, [](int r) { return std::vector<std::string>{"B" + std::to_string(r)}; }));
  ASSERT_EQ(run({"--ecr", "1", "write", "departments", "a.otd"}).exitCode, 0);
  ASSERT_EQ(run({"--ecr", "3", "write", "departments", "b.otd"}).exitCode, 0);

  const CtlResult backup = run({"--ecr", "1,3", "backup", "saved"});
  ASSERT_EQ(backup.exitCode, 0) << backup.err;
  // Compared as whole files: what was written, read back by the backup, must give the same text
  // again.
  EXPECT_EQ(fileText(folder / "saved/ecr-01/departments.otd"), fileText(folder / "a.otd"));
  EXPECT_EQ(fileText(folder / "saved/ecr-03/departments.otd"), fileText(folder / "b.otd"));

  // Swapped over, and only the departments, from each register's own folder.
  std::filesystem::create_directories(folder / "swap/ecr-01");
  std::filesystem::create_directories(folder / "swap/ecr-03");
  std::filesystem::copy_file(folder / "b.otd", folder / "swap/ecr-01/departments.otd");
  std::filesystem::copy_file(folder / "a.otd", folder / "swap/ecr-03/departments.otd");
  const CtlResult restore = run({"--ecr", "1,3", "--json", "restore", "swap"});
  EXPECT_EQ(restore.exitCode, 0) << restore.err;
  sim.sync();
  // Before the restore register 1 held "A5;" and register 3 "B5;", so a restore that did nothing,
  // or used the wrong folder, fails here.
  EXPECT_EQ(departmentsOf(sim, 1).at(5), "B5;");
  EXPECT_EQ(departmentsOf(sim, 3).at(5), "A5;");

  // One register and a series backup's top folder: the folder to give is named.
  const CtlResult top = run({"--ecr", "3", "restore", "swap"});
  EXPECT_EQ(top.exitCode, 2) << top.err;
  EXPECT_NE(top.err.find("it is a series backup; give swap/ecr-03"), std::string::npos) << top.err;
}

TEST_F(CliRegisters, JournalNotesEveryTransferWithoutRecordTexts) {
  writeFile(folder / "deps.otd", gridFile(20, departmentRow));
  // A refused run, made first so that the line count below shows it left nothing in the journal.
  ASSERT_EQ(run({"--ecr", "3", "--range", "1:20", "write", "departments", "deps.otd"}).exitCode, 2);  // articles only
  ASSERT_EQ(run({"--ecr", "3", "write", "departments", "deps.otd"}).exitCode, 0);
  ASSERT_EQ(run({"--ecr", "1", "clear", "operators"}).exitCode, 0);
  const std::string journalPath = folder / "state-home/ks740cfg/journal.log";
  const std::string journal = fileText(journalPath);
  const std::string device = sim.linkPath();
  // Matched from the program name to the newline, which fixes the order of the fields and leaves
  // whatever precedes the name unchecked.
  EXPECT_NE(journal.find(" ks740ctl port=" + device +
                         " ecr=3 op=write table=departments range=all only-changed=no outcome=completed sent=20 "
                         "unchanged=0 failed=0 failed-records=- files=deps.otd\n"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find(" ecr=1 op=clear table=operators "), std::string::npos) << journal;
  // Three runs but two lines: the write and the clear.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 2) << journal;
  // The operators' default passwords went on the line; not into the journal.
  EXPECT_EQ(journal.find(cp1251("Оператор")), std::string::npos);
  struct stat status {};
  ASSERT_EQ(::stat(journalPath.c_str(), &status), 0);
  // The mask drops the file type bits of st_mode. What remains must be read and write for the
  // owner and nothing for others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace ks
