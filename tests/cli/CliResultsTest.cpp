// What ks740ctl leaves behind and reports: a backup's manifest and the
// restore that trusts it, the operators' password setting, files that hold
// passwords, the JSON report and the lock on the port.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

bool says(const CtlResult& result, const std::string& text) { return result.err.find(text) != std::string::npos; }

// Requests to write any record of device table `table` seen on the line.
bool anyWriteOf(SimProcess& sim, int table) {
  sim.sync();
  const Bytes sent = sentBytes(sim.trace());
  const std::string text(sent.begin(), sent.end());
  return text.find("\nW" + std::to_string(table) + ";") != std::string::npos;
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Valid JSON, one object, in well-formed UTF-8.
QJsonObject jsonOf(const CtlResult& result) {
  const QByteArray out = QByteArray::fromStdString(result.out);
  EXPECT_EQ(QString::fromUtf8(out).toUtf8(), out) << "not UTF-8: " << result.out;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(out, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out;
  EXPECT_TRUE(document.isObject()) << result.out;
  return document.object();
}

std::string departmentsFile(const std::string& prefix) {
  return gridFile(20, [&](int r) { return std::vector<std::string>{prefix + std::to_string(r)}; });
}

// A second backup into the same folder fails at the operators: the folder
// now holds its articles beside the first backup's other files, and its
// manifest says so. restore refuses it, naming them, and sends nothing.
TEST(CliManifest, RestoreRefusesAFolderThatMixesBackupsOrHasAFailedTable) {
  TestFolder folder;
  {
    SimProcess sim({"--state", folder / "state"});
    ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "backup", "bk"}).exitCode, 0);
    // A whole backup restores; one of its files changed afterwards does not.
    // (The register's default operator names are longer than the field a
    // write sends, hence --cut.)
    SimProcess other;
    ASSERT_EQ(runCtl(folder, {"--port", other.linkPath(), "--baud", "115200", "--cut", "restore", "bk"}).exitCode, 0);
    const std::string saved = fileText(folder / "bk/departments.otd");
    writeFile(folder / "bk/departments.otd", departmentsFile("Edited "));
    other.clearTrace();
    const CtlResult edited = runCtl(folder, {"--port", other.linkPath(), "--cut", "restore", "bk"});
    EXPECT_EQ(edited.exitCode, 2) << edited.err;
    EXPECT_TRUE(says(edited, "departments.otd")) << edited.err;
    EXPECT_FALSE(anyWriteOf(other, 10));
    writeFile(folder / "bk/departments.otd", saved);
  }
  // A backup that stops before it saved any table leaves the earlier one
  // whole, manifest and all.
  const std::string manifest = fileText(folder / "bk/backup.manifest");
  {
    SimProcess first({"--state", folder / "state", "--error-record", "0:1"});
    const CtlResult stopped = runCtl(folder, {"--port", first.linkPath(), "--baud", "115200", "backup", "bk"});
    EXPECT_EQ(stopped.exitCode, 1) << stopped.err;
    EXPECT_TRUE(says(stopped, "bk still holds an older backup")) << stopped.err;
  }
  EXPECT_EQ(fileText(folder / "bk/backup.manifest"), manifest);
  SimProcess failing({"--state", folder / "state", "--error-record", "3:1"});
  std::filesystem::create_directory(folder / "bk/sub.art");
  const CtlResult backup = runCtl(folder, {"--port", failing.linkPath(), "--baud", "115200", "backup", "bk"});
  EXPECT_EQ(backup.exitCode, 1) << backup.err;
  EXPECT_TRUE(says(backup, "older files, not of this backup, remain in bk: ")) << backup.err;
  // A folder with a table's extension is named too: restore refuses it.
  EXPECT_TRUE(says(backup, "sub.art")) << backup.err;
  std::filesystem::remove(folder / "bk/sub.art");

  SimProcess target;
  const CtlResult restore = runCtl(folder, {"--port", target.linkPath(), "restore", "bk"});
  EXPECT_EQ(restore.exitCode, 2) << restore.err;
  EXPECT_TRUE(says(restore, "operators.opr")) << restore.err;
  EXPECT_FALSE(anyWriteOf(target, 0));
}

// A read whose file would not load again is not saved, and nothing calls it
// done: the JSON and the journal say not_saved, and a backup goes on with the
// other tables, its manifest marking this one failed.
TEST(CliManifest, AReadWhoseFileCannotBeSavedIsNotCalledDone) {
  TestFolder folder;
  std::filesystem::create_directories(folder / "state");
  // Department 1 starts with the bytes of a UTF-8 byte-order mark.
  writeFile(folder / "state/table-10.txt", "1\t\xEF\xBB\xBFMilk;\n");
  SimProcess sim({"--state", folder / "state"});
  const CtlResult read = runCtl(folder, {"--port", sim.linkPath(), "--json", "read", "departments", "d.otd"});
  EXPECT_EQ(read.exitCode, 2) << read.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "d.otd"));
  const QJsonArray tables = jsonOf(read)["registers"].toArray()[0].toObject()["tables"].toArray();
  ASSERT_EQ(tables.size(), 1) << read.out;
  EXPECT_EQ(tables[0].toObject()["outcome"].toString(), "not_saved") << read.out;
  const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
  EXPECT_NE(journal.find("outcome=not_saved"), std::string::npos) << journal;
  EXPECT_NE(journal.find("files=- not-saved=d.otd"), std::string::npos) << journal;

  const CtlResult backup = runCtl(folder, {"--port", sim.linkPath(), "backup", "bk"});
  EXPECT_EQ(backup.exitCode, 2) << backup.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "bk/departments.otd"));
  for (const char* file : {"header.hft", "register.pak", "receipt.pac", "service.slu"})
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string("bk/") + file))) << file;
  EXPECT_NE(fileText(folder / "bk/backup.manifest").find("failed departments.otd"), std::string::npos);
}

// restore names every entry with a table's extension that it cannot read,
// and sends nothing.
TEST(CliManifest, RestoreNamesEntriesItCannotRead) {
  TestFolder folder;
  SimProcess sim;
  std::filesystem::create_directories(folder / "r/payments.opl");
  writeFile(folder / "r/departments.otd", departmentsFile("D"));
  std::filesystem::create_symlink(folder / "nowhere", folder / "r/operators.opr");
  ASSERT_EQ(::mkfifo((folder / "r/header.hft").c_str(), 0600), 0);
  const CtlResult restore = runCtl(folder, {"--port", sim.linkPath(), "restore", "r"});
  EXPECT_EQ(restore.exitCode, 2) << restore.err;
  for (const char* name : {"payments.opl", "operators.opr", "header.hft"}) EXPECT_TRUE(says(restore, name)) << name;
  EXPECT_FALSE(anyWriteOf(sim, 10));
}

// A backup folder is written only into the register it was read from, and
// only whole: a folder of another register (folders swapped, one restored
// by hand into another register), a file of the manifest missing, or a
// manifest that is no file (a pipe would block the open, a device would be
// read without end) is refused, named, before anything is sent. --from-ecr
// says whose backup it is, and then it is written.
TEST(CliManifest, RestoreRefusesAnotherRegistersOrAnIncompleteBackup) {
  TestFolder folder;
  SimProcess sim({"--ecr", "1,2"});
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "--baud", "115200", "--ecr", "1,2", "backup", "bk"}).exitCode, 0);
  const auto copyOf = [&](const std::string& name) {
    std::filesystem::copy(folder / "bk", folder / name, std::filesystem::copy_options::recursive);
    return folder / name;
  };
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> spoil;
    std::vector<std::string> arguments;  // DIR stands for the spoilt copy
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"folders swapped",
       [](const std::string& dir) {
         std::filesystem::rename(dir + "/ecr-01", dir + "/t");
         std::filesystem::rename(dir + "/ecr-02", dir + "/ecr-01");
         std::filesystem::rename(dir + "/t", dir + "/ecr-02");
       },
       {"--ecr", "1,2", "restore", "DIR"},
       {"DIR/ecr-01 holds a backup of register 2 (so says its manifest), not of register 1",
        "give --ecr 1 --from-ecr 2"}},
      {"another register's folder", [](const std::string&) {}, {"restore", "DIR/ecr-02"},
       {"holds a backup of register 2"}},
      {"from-ecr names another", [](const std::string&) {}, {"--ecr", "2", "--from-ecr", "1", "restore", "DIR/ecr-02"},
       {"not of register 1 as --from-ecr says"}},
      {"changed-from another register's file", [](const std::string&) {},
       {"--ecr", "2", "--changed-from", "DIR/ecr-01/departments.otd", "write", "departments", "DIR/ecr-02/departments.otd"},
       {"holds a backup of register 1"}},
      {"changed-from a register's folder for the series folder", [](const std::string&) {},
       {"--ecr", "2", "--changed-from", "DIR/ecr-01", "write", "departments", "DIR/ecr-02/departments.otd"},
       {"--changed-from DIR/ecr-01: this folder is the backup of one register (its backup.manifest is here), not a "
        "series backup's top folder; give its file (DIR/ecr-01/departments.otd) or the folder that holds ecr-02"}},
      {"a listed file missing",
       [](const std::string& dir) { std::filesystem::remove(dir + "/ecr-02/departments.otd"); },
       {"--ecr", "2", "restore", "DIR/ecr-02"},
       {"in DIR/ecr-02 are missing: departments.otd"}},
      {"register given twice",
       [](const std::string& dir) {
         std::ofstream(dir + "/ecr-02/backup.manifest", std::ios::app) << "register 1\n";
       },
       {"--ecr", "1", "restore", "DIR/ecr-02"},
       {"DIR/ecr-02/backup.manifest cannot be read as a backup's manifest: line ", ": a second register line"}},
      {"a file outside the folder",
       [](const std::string& dir) {
         const std::string manifest = dir + "/ecr-02/backup.manifest";
         std::string text = fileText(manifest);
         text.replace(text.find("done departments.otd"), 20, "done ../ecr-01/departments.otd");
         writeFile(manifest, text);
       },
       {"--ecr", "2", "restore", "DIR/ecr-02"},
       {"backup.manifest cannot be read as a backup's manifest: line ",
        ": not a file name of its own folder, or one named before"}},
      {"manifest a pipe",
       [](const std::string& dir) {
         std::filesystem::remove(dir + "/ecr-02/backup.manifest");
         ASSERT_EQ(::mkfifo((dir + "/ecr-02/backup.manifest").c_str(), 0600), 0);
       },
       {"--ecr", "2", "restore", "DIR/ecr-02"},
       {"DIR/ecr-02/backup.manifest cannot be read as a backup's manifest: not a regular file"}},
      {"manifest a device",
       [](const std::string& dir) {
         std::filesystem::remove(dir + "/ecr-02/backup.manifest");
         std::filesystem::create_symlink("/dev/zero", dir + "/ecr-02/backup.manifest");
       },
       {"--ecr", "2", "restore", "DIR/ecr-02"},
       {"backup.manifest cannot be read as a backup's manifest: not a regular file"}},
  };
  const auto withDir = [](std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir);
    return text;
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = "case" + std::to_string(++n);
    c.spoil(copyOf(dir));
    std::vector<std::string> arguments = {"--port", sim.linkPath(), "--cut"};
    for (const std::string& argument : c.arguments) arguments.push_back(withDir(argument, dir));
    sim.clearTrace();
    CtlProcess restore(folder, arguments);
    const CtlResult result = restore.wait(std::chrono::seconds(30));
    EXPECT_EQ(result.exitCode, 2) << result.err;
    for (const std::string& text : c.said) EXPECT_TRUE(says(result, withDir(text, dir))) << result.err;
    EXPECT_FALSE(anyWriteOf(sim, 0) || anyWriteOf(sim, 10)) << "something was sent";
  }
  // Said plainly, register 2's backup goes into register 1.
  sim.clearTrace();
  const CtlResult from = runCtl(folder, {"--port", sim.linkPath(), "--cut", "--from-ecr", "2", "restore", "bk/ecr-02"});
  EXPECT_EQ(from.exitCode, 0) << from.err;
  EXPECT_TRUE(anyWriteOf(sim, 10));
  // --from-ecr 2 takes ecr-02 of a series backup's top folder, for restore
  // and --changed-from alike.
  sim.clearTrace();
  const CtlResult top = runCtl(folder, {"--port", sim.linkPath(), "--cut", "--from-ecr", "2", "restore", "bk"});
  EXPECT_EQ(top.exitCode, 0) << top.err;
  EXPECT_TRUE(says(top, "bk/ecr-02")) << top.err;
  const CtlResult changed = runCtl(folder, {"--port", sim.linkPath(), "--from-ecr", "2", "--changed-from", "bk", "write",
                                            "departments", "bk/ecr-02/departments.otd"});
  EXPECT_EQ(changed.exitCode, 0) << changed.err;
  EXPECT_TRUE(says(changed, "(as in bk/ecr-02/departments.otd)")) << changed.err;
}

// The clear of the operators takes the setting only when it reads whole;
// otherwise exit 2 before the port opens, the line or the missing group
// named, the file left as it was.
TEST(CliOperatorsClear, RefusesASettingItCannotReadWhole) {
  std::string keys;
  for (int n = 1; n <= 20; ++n) keys += "Operator" + std::to_string(n) + "=" + std::to_string(40 + n) + "\n";
  const std::string whole = "[OperatorPasswords]\n" + keys;
  const std::string withoutFive = whole.substr(0, whole.find("Operator5=")) + whole.substr(whole.find("Operator6="));
  struct Case {
    const char* name;
    std::string text;  // empty: a folder in its place
    const char* said;
  };
  const std::vector<Case> cases = {
      {"malformed line", withoutFive + "Operator5: 45\n", "line 21"},
      {"missing operator", withoutFive, "has no Operator5"},
      {"folder", "", "cannot be read"},
      {"group misspelt", "[OperatorPassword]\n" + keys, "line 1: this group is not [OperatorPasswords]"},
      {"group in small letters", "[operatorpasswords]\n" + keys, "line 1: this group is not [OperatorPasswords]"},
      {"group with a space", "[OperatorPasswords ]\n" + keys, "line 1: this group is not [OperatorPasswords]"},
      {"only other groups", "[Window]\nGeometry=@ByteArray(x)\n", "no group [OperatorPasswords]; it needs that line, exactly so, followed by the lines Operator1=N to Operator20=N"},
      {"too large", "[OperatorPasswords]\n" + keys + std::string(100000, ';') + "\n", "100292 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    SimProcess sim;
    const std::string setting = folder / "config/ks740cfg/ks740cfg.conf";
    std::filesystem::create_directories(c.text.empty() ? setting : folder / "config/ks740cfg");
    if (!c.text.empty()) writeFile(setting, c.text);
    const CtlResult clear = runCtl(folder, {"--port", sim.linkPath(), "clear", "operators"});
    EXPECT_EQ(clear.exitCode, 2) << clear.err;
    EXPECT_TRUE(says(clear, c.said)) << clear.err;
    EXPECT_FALSE(says(clear, "45")) << clear.err;
    if (!c.text.empty()) EXPECT_EQ(fileText(setting), c.text);
    sim.sync();
    EXPECT_TRUE(sentBytes(sim.trace()).empty());
  }
}

// Files that hold operators' passwords are their owner's alone; other
// tables' files keep the usual mode. A refusal names a password's row and
// field, never its text.
TEST(CliPrivacy, PasswordsStayPrivate) {
  TestFolder folder;
  SimProcess sim;
  const mode_t old = ::umask(022);
  for (const char* file : {"ops.opr", "ops.csv"})
    ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "read", "operators", file}).exitCode, 0) << file;
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "read", "departments", "d.otd"}).exitCode, 0);
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "backup", "bk"}).exitCode, 0);
  ::umask(old);
  EXPECT_EQ(modeOf(folder / "ops.opr"), 0600u);
  EXPECT_EQ(modeOf(folder / "ops.csv"), 0600u);
  EXPECT_EQ(modeOf(folder / "d.otd"), 0644u);
  EXPECT_EQ(modeOf(folder / "bk/operators.opr"), 0600u);

  // Files that existed before with a wider mode are made private too.
  for (const char* file : {"ops.opr", "ops.csv", "bk/operators.opr"}) ASSERT_EQ(::chmod((folder / file).c_str(), 0666), 0);
  for (const char* file : {"ops.opr", "ops.csv"})
    ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "read", "operators", file}).exitCode, 0) << file;
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "backup", "bk"}).exitCode, 0);
  for (const char* file : {"ops.opr", "ops.csv", "bk/operators.opr"}) EXPECT_EQ(modeOf(folder / file), 0600u) << file;

  writeFile(folder / "bad.opr", gridFile(20, [](int r) {
              return std::vector<std::string>{r == 1 ? "73\x11" "58" : std::to_string(r), "Kasa", "1"};
            }));
  const CtlResult write = runCtl(folder, {"--port", sim.linkPath(), "write", "operators", "bad.opr"});
  EXPECT_EQ(write.exitCode, 2) << write.err;
  EXPECT_TRUE(says(write, "record 1, field 1")) << write.err;
  EXPECT_FALSE(says(write, "73")) << write.err;
  EXPECT_FALSE(says(write, "58")) << write.err;

  // A password a spreadsheet damaged is named by its line and column.
  writeFile(folder / "bad.csv", "Ряд;Пароль;Имя;Разрешение\r\n1;7.358E+10;Kasa;1\r\n");
  const CtlResult csv = runCtl(folder, {"--port", sim.linkPath(), "write", "operators", "bad.csv"});
  EXPECT_EQ(csv.exitCode, 2) << csv.err;
  EXPECT_TRUE(says(csv, "line 2, column Пароль")) << csv.err;
  EXPECT_FALSE(says(csv, "358")) << csv.err;
}

TEST(CliJson, AlwaysOneObjectInUtf8) {
  TestFolder folder;
  SimProcess sim;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--json", "--ecr", "0", "probe"}, {"--json", "bogus"}, {"--json", "tables"}}) {
    const CtlResult result = runCtl(folder, arguments);
    EXPECT_EQ(result.exitCode, 2);
    const QJsonObject report = jsonOf(result);
    EXPECT_EQ(report["exit"].toInt(), 2) << result.out;
    EXPECT_FALSE(report["error"].toString().isEmpty()) << result.out;
  }

  writeFile(folder / "d.otd", departmentsFile("D"));
  const CtlResult convert = runCtl(folder, {"--json", "convert", "d.otd", "d.csv"});
  EXPECT_EQ(convert.exitCode, 0) << convert.err;
  const QJsonObject converted = jsonOf(convert);
  EXPECT_EQ(converted["command"].toString(), "convert");
  EXPECT_FALSE(converted.contains("port"));
  EXPECT_FALSE(converted.contains("registers"));
  EXPECT_FALSE(converted.contains("file_notes"));

  // What stderr notes about the files is in the report too.
  writeFile(folder / "g.csv", "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n"
                              "1;7;Tea;\"1,250.50\";;;;;;;\r\n");
  const QJsonObject grouped = jsonOf(runCtl(folder, {"--json", "-q", "convert", "g.csv", "g.art"}));
  EXPECT_EQ(grouped["file_notes"][0]["kind"].toString(), "numbers_converted");
  EXPECT_EQ(grouped["file_notes"][0]["file"].toString(), "g.csv");
  EXPECT_TRUE(grouped["file_notes"][0]["text"].toString().contains("1250.50"));
  std::string tabbed;
  for (int r = 1; r <= 20; ++r) tabbed += r == 2 ? "A\tB;\r\n" : ";\r\n";
  writeFile(folder / "t.otd", tabbed);
  const CtlResult withTab = runCtl(folder, {"--json", "convert", "t.otd", "t.csv"});
  EXPECT_EQ(withTab.exitCode, 0) << withTab.err;
  EXPECT_EQ(jsonOf(withTab)["file_notes"][0]["kind"].toString(), "rows_not_read_back") << withTab.out;
  EXPECT_TRUE(jsonOf(withTab)["file_notes"][0]["text"].toString().contains("control character 0x09")) << withTab.out;

  // Windows-1251 ("А№5"), an overlong "/" and a surrogate.
  for (const std::string name : {std::string("\xC0\xB9" "5.otd"), std::string("\xC0\xAF.otd"), std::string("\xED\xA0\x80.otd")}) {
    writeFile(folder / name, departmentsFile("D"));
    const CtlResult write = runCtl(folder, {"--port", sim.linkPath(), "--json", "write", "departments", name});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    const QJsonObject report = jsonOf(write);
    EXPECT_EQ(report["registers"][0]["tables"][0]["files"][0].toString().isEmpty(), false) << write.out;
  }
  const CtlResult cyrillic = runCtl(folder, {"--port", sim.linkPath(), "--json", "write", "departments", "\xC0\xB9" "5.otd"});
  EXPECT_EQ(jsonOf(cyrillic)["registers"][0]["tables"][0]["files"][0].toString(), QString::fromUtf8("А№5.otd"));
}

// Two programs on one device: the second is refused whichever name it
// gives the device by (the simulator's link, the device it points to, or
// any spelling of the device's path).
TEST(CliPortLock, AnyNameOfOneDeviceMeetsTheSameLock) {
  TestFolder folder;
  SimProcess sim({"--byte-delay", "3"});
  const std::string device = std::filesystem::canonical(sim.linkPath()).string();
  ASSERT_NE(device, sim.linkPath());
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;
  const std::string inDev = device.substr(5);
  std::filesystem::create_directory_symlink("/dev", folder / "devices");
  const std::string names[] = {device,
                               "/dev/./" + inDev,
                               "//dev//" + inDev,
                               "/dev/../dev/" + inDev,
                               folder / ("devices/" + inDev)};
  CtlProcess holder(folder, {"--port", sim.linkPath(), "read", "departments", "d.otd"});
  // The holder has the port once its probe is on the line.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && readTrace(sim.tracePath()).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  for (const std::string& name : names) {
    const CtlResult second = runCtl(folder, {"--port", name, "probe"});
    EXPECT_EQ(second.exitCode, 3) << name << ": " << second.err;
  }
  EXPECT_EQ(holder.wait().exitCode, 0);
}

}  // namespace
}  // namespace ks
