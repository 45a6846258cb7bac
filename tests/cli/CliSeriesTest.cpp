// --ecr LIST: each register of a series gets only its own tables, files and
// copies; nothing is sent to any register before every register's files
// have been checked.

#include <gtest/gtest.h>
#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sim/RegisterLine.h"
#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"
#include "tests/support/StoredRecords.h"

namespace ks {
namespace {

constexpr int kArticles = 0;
constexpr int kArticlesTable = 0, kRegisterTable = 2, kDepartmentsTable = 10;

bool says(const CtlResult& result, const std::string& text) { return result.err.find(text) != std::string::npos; }

std::string departmentsFile(const std::string& prefix) {
  return gridFile(20, [&](int r) { return std::vector<std::string>{prefix + std::to_string(r)}; });
}

class Series : public testing::Test {
 protected:
  TestFolder folder;
  std::unique_ptr<SimProcess> sim;
  void start(std::vector<std::string> options) {
    options.insert(options.end(), {"--state", folder / "state"});
    sim = std::make_unique<SimProcess>(options);
  }
  std::map<int, std::string> stored(int ecr, int table) {
    sim->sync();
    return readStoredRecords(RegisterLine::stateFolder(folder / "state", ecr, true), table);
  }
  CtlResult run(std::vector<std::string> arguments) {
    std::vector<std::string> all = {"--port", sim->linkPath(), "--baud", "115200"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runCtl(folder, all);
  }
  void makeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
    writeFile(folder / path, text);
  }
};

// Register 2 refuses its first requests, which are for its articles record 1:
// the backup of register 2 must not take register 1's record 1 instead.
TEST_F(Series, BackupKeepsEachRegistersRecordsApart) {
  const std::string mark = encodedRow(kArticles, {"777", "MARK-REG1", "1.00", "1.000", "1", "1", "1", "1", "0", "0"});
  std::filesystem::create_directories(folder / "state/ecr-01");
  writeFile(folder / "state/ecr-01/table-0.txt", "1\t" + mark + "\n");
  // The link itself tries an error reply ten times in one call; ten calls.
  start({"--ecr", "1,2", "--error-replies", "100"});
  // Register 1's ten error replies go to a record of no interest.
  ASSERT_EQ(run({"--ecr", "1", "--on-error=skip", "--range", "2:2", "read", "articles", "x.art"}).exitCode, 1);

  const CtlResult backup = run({"--ecr", "1,2", "--on-error=skip", "backup", "B"});
  EXPECT_EQ(backup.exitCode, 1) << backup.err;
  EXPECT_TRUE(says(backup, "register 2: articles: device records not read (ten calls each failed): 1")) << backup.err;
  EXPECT_EQ(fileLine(fileText(folder / "B/ecr-01/articles.art"), 1), mark);
  EXPECT_EQ(fileText(folder / "B/ecr-02/articles.art").find("MARK-REG1"), std::string::npos);
  EXPECT_EQ(stored(2, kArticlesTable).at(2), fileLine(fileText(folder / "B/ecr-02/articles.art"), 2));

  // Two registers' folders that are one (a link made by hand) are refused:
  // register 2's backup would replace register 1's.
  std::filesystem::create_directories(folder / "L/ecr-01");
  std::filesystem::create_directory_symlink("ecr-01", folder / "L/ecr-02");
  for (const char* command : {"backup", "restore"}) {
    const CtlResult shared = run({"--ecr", "1,2", command, "L"});
    EXPECT_EQ(shared.exitCode, 2) << shared.err;
    EXPECT_TRUE(says(shared, "are one folder")) << shared.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder / "L/ecr-01"));
}

// Each register gets its own parameter record; a file holding only some of
// the values is refused before any register is written, since the others
// would go out empty (or, once, as register 1's).
TEST_F(Series, RestoreKeepsEachRegistersParameters) {
  start({"--ecr", "1,3"});
  makeFile("R/ecr-01/register.pak", "1;1;1;77;1;1;1;1;3;500;\r\n");
  makeFile("R/ecr-03/register.pak", "3;2;\r\n");
  const std::string before = stored(1, kRegisterTable).at(1);
  const CtlResult refused = run({"--ecr", "1,3", "restore", "R"});
  EXPECT_EQ(refused.exitCode, 2) << refused.err;
  EXPECT_TRUE(says(refused, "ecr-03/register.pak: line 1 holds 2 of the 10 values")) << refused.err;
  EXPECT_EQ(stored(1, kRegisterTable).at(1), before);

  makeFile("R/ecr-03/register.pak", "3;2;0;10;0;0;0;0;1;0;\r\n");
  const CtlResult restore = run({"--ecr", "1,3", "restore", "R"});
  ASSERT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_EQ(stored(1, kRegisterTable).at(1), "1;1;1;77;1;1;1;1;3;500;");
  EXPECT_EQ(stored(3, kRegisterTable).at(1), "3;2;0;10;0;0;0;0;1;0;");
}

// One register's folder that cannot be restored, and no register is written.
TEST_F(Series, RestoreChecksEveryFolderBeforeWritingAny) {
  start({"--ecr", "1,3"});
  const std::map<int, std::string> before = stored(1, kDepartmentsTable);
  struct Case {
    const char* name;
    const char* registers;
    std::function<void()> third;  // makes R/ecr-03
    const char* refused;
  };
  const std::vector<Case> cases = {
      {"missing folder", "1-3", [&] { makeFile("R/ecr-03/departments.otd", departmentsFile("New ")); },
       "register 2: refused"},
      {"two files for a table", "1,3",
       [&] {
         makeFile("R/ecr-03/a.otd", departmentsFile("A"));
         makeFile("R/ecr-03/b.otd", departmentsFile("B"));
       },
       "register 3: refused"},
      {"a file that cannot be sent", "1,3", [&] { makeFile("R/ecr-03/d.otd", "Bad\x11name;\r\n"); },
       "register 3: refused"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder / "R");
    makeFile("R/ecr-01/departments.otd", departmentsFile("New "));
    c.third();
    const CtlResult restore = run({"--ecr", c.registers, "--json", "restore", "R"});
    EXPECT_EQ(restore.exitCode, 2) << c.name << "\n" << restore.err;
    EXPECT_TRUE(says(restore, c.refused)) << c.name << "\n" << restore.err;
    EXPECT_TRUE(says(restore, "register 1: not reached")) << c.name << "\n" << restore.err;
    EXPECT_EQ(stored(1, kDepartmentsTable), before) << c.name;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(restore.out)).object();
    EXPECT_EQ(report["registers"][0]["outcome"].toString(), "not_reached") << c.name << restore.out;
  }
}

TEST_F(Series, OneChangedFromFileForSeveralRegistersIsRefused) {
  start({"--ecr", "1,3"});
  makeFile("old.otd", departmentsFile("Old "));
  makeFile("new.otd", departmentsFile("New "));
  const std::map<int, std::string> before = stored(1, kDepartmentsTable);
  const CtlResult write = run({"--ecr", "1,3", "--changed-from", "old.otd", "write", "departments", "new.otd"});
  EXPECT_EQ(write.exitCode, 2) << write.err;
  EXPECT_TRUE(says(write, "one file cannot stand for several registers")) << write.err;
  EXPECT_EQ(stored(1, kDepartmentsTable), before);
}

// The line dies at register 1 (its probe, or its sixth record): the series
// ends there at once with exit 3, names the device and lists the registers
// it did not reach, on stderr, in the JSON and in the journal.
TEST_F(Series, ALostDeviceEndsTheSeriesAtOnce) {
  makeFile("deps.otd", departmentsFile("Dept "));
  struct Case {
    const char* hangupAfter;
    const char* onError;
  };
  for (const Case& c : {Case{"0", "--on-error=abort"}, Case{"5", "--on-error=abort"}, Case{"5", "--on-error=skip"}}) {
    SCOPED_TRACE(std::string("hang-up after ") + c.hangupAfter + " " + c.onError);
    std::filesystem::remove_all(folder / "state");
    std::filesystem::remove_all(folder / "state-home");
    start({"--ecr", "1,2,3", "--hangup-after", c.hangupAfter});
    const CtlResult write = run({"--ecr", "1-3", "--json", c.onError, "write", "departments", "deps.otd"});
    EXPECT_EQ(write.exitCode, 3) << write.err;
    EXPECT_TRUE(says(write, "the connection to " + sim->linkPath() + " was lost")) << write.err;
    EXPECT_FALSE(says(write, "ten calls")) << write.err;
    EXPECT_TRUE(says(write, "registers not reached: 2, 3")) << write.err;
    EXPECT_TRUE(says(write, "register 1: the connection was lost")) << write.err;
    EXPECT_FALSE(says(write, "did not answer")) << write.err;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(write.out)).object();
    EXPECT_EQ(report["exit"].toInt(), 3);
    ASSERT_EQ(report["registers"].toArray().size(), 3) << write.out;
    EXPECT_EQ(report["registers"][0]["outcome"].toString(), "device_lost") << write.out;
    EXPECT_EQ(report["registers"][0]["tables"][0]["outcome"].toString(), "device_lost") << write.out;
    for (int i : {1, 2}) EXPECT_EQ(report["registers"][i]["outcome"].toString(), "not_reached");
    const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
    EXPECT_NE(journal.find(" ks740ctl port=" + sim->linkPath() +
                           " ecr=1 op=write table=departments range=all only-changed=no outcome=device_lost "),
              std::string::npos)
        << journal;
    for (const char* ecr : {"2", "3"})
      EXPECT_NE(journal.find(" ks740ctl port=" + sim->linkPath() + " ecr=" + ecr +
                             " op=write outcome=not_reached reason=\"the series ended at register 1: the "
                             "connection to " + sim->linkPath() + " was lost"),
                std::string::npos)
          << journal;
    sim.reset();
  }
}

// A port that cannot be opened: no register is reached, and each is listed,
// and journalled.
TEST_F(Series, APortThatCannotBeOpenedListsEveryRegister) {
  const CtlResult probe = runCtl(folder, {"--port", folder / "no-such-port", "--ecr", "1-3", "--json", "probe"});
  EXPECT_EQ(probe.exitCode, 3) << probe.err;
  EXPECT_TRUE(says(probe, "registers not reached: 2, 3")) << probe.err;
  const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(probe.out)).object();
  EXPECT_EQ(report["registers"].toArray().size(), 3) << probe.out;
  EXPECT_EQ(report["registers"][0]["outcome"].toString(), "cannot_open") << probe.out;
  EXPECT_TRUE(says(probe, "register 1: the port cannot be opened")) << probe.err;
  EXPECT_FALSE(says(probe, "did not answer")) << probe.err;

  makeFile("deps.otd", departmentsFile("Dept "));
  const std::string port = folder / "no-such-port";
  EXPECT_EQ(runCtl(folder, {"--port", port, "--ecr", "1-3", "write", "departments", "deps.otd"}).exitCode, 3);
  const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
  EXPECT_NE(journal.find(" ecr=1 op=write table=departments range=all only-changed=no outcome=not_connected "
                         "reason=cannot_open sent=0 "),
            std::string::npos)
      << journal;
  for (const char* ecr : {"2", "3"})
    EXPECT_NE(journal.find(" ecr=" + std::string(ecr) + " op=write outcome=not_reached reason=\"the series ended at "
                           "register 1: cannot open " + port + ": "),
              std::string::npos)
        << journal;
  EXPECT_NE(journal.find(" arguments=departments,deps.otd\n"), std::string::npos) << journal;
}

// A port another ks740ctl holds is told as busy, not as a silent register,
// also when it is named through a link, and the journal says why.
TEST_F(Series, APortHeldByAnotherRunIsBusy) {
  start({"--ecr", "1,2", "--byte-delay", "3"});
  makeFile("deps.otd", departmentsFile("Dept "));
  CtlProcess holder(folder, {"--port", sim->linkPath(), "--baud", "115200", "--trace", "line.txt", "write",
                             "departments", "deps.otd"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline &&
         fileText(folder / "line.txt").find("0a 57 31 30 3b 31 3b") == std::string::npos)  // "\nW10;1;"
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const CtlResult probe = run({"--ecr", "1,2", "--json", "probe"});
  std::filesystem::create_symlink(sim->linkPath(), folder / "other-name");
  const CtlResult write = runCtl(folder, {"--port", folder / "other-name", "--ecr", "1", "write", "departments",
                                          "deps.otd"});
  EXPECT_EQ(holder.wait().exitCode, 0);
  EXPECT_EQ(write.exitCode, 3) << write.err;
  const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
  EXPECT_NE(journal.find(" ecr=1 op=write table=departments range=all only-changed=no outcome=not_connected "
                         "reason=port_busy "),
            std::string::npos)
      << journal;
  EXPECT_EQ(probe.exitCode, 3) << probe.err;
  EXPECT_TRUE(says(probe, "register 1: the port is busy")) << probe.err;
  EXPECT_FALSE(says(probe, "did not answer")) << probe.err;
  const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(probe.out)).object();
  EXPECT_EQ(report["registers"][0]["outcome"].toString(), "port_busy") << probe.out;
  EXPECT_EQ(report["registers"][1]["outcome"].toString(), "not_reached") << probe.out;
}

// Every attempt is in the journal, also on a register that did not answer.
TEST_F(Series, TheJournalNotesARegisterThatDidNotAnswer) {
  start({"--ecr", "1,3"});
  makeFile("deps.otd", departmentsFile("Dept "));
  EXPECT_EQ(run({"--ecr", "1-3", "write", "departments", "deps.otd"}).exitCode, 1);
  const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
  for (const char* ecr : {"1", "3"})
    EXPECT_NE(journal.find(" ecr=" + std::string(ecr) + " op=write table=departments range=all only-changed=no "
                           "outcome=completed sent=20 "),
              std::string::npos)
        << journal;
  EXPECT_NE(journal.find(" ks740ctl port=" + sim->linkPath() +
                         " ecr=2 op=write table=departments range=all only-changed=no outcome=not_connected "
                         "reason=no_answer sent=0 unchanged=0 failed=0 failed-records=- files=deps.otd\n"),
            std::string::npos)
      << journal;
}

// A backup that does not reach a register (silent, or the port cannot be
// opened) says that its folder still holds an older backup, not this run's.
TEST_F(Series, ABackupThatMissesARegisterSaysItsFolderIsOlder) {
  start({"--ecr", "1,2,3"});
  ASSERT_EQ(run({"--ecr", "1-3", "backup", "bk"}).exitCode, 0);
  sim.reset();
  start({"--ecr", "1,3"});
  const CtlResult silent = run({"--ecr", "1-3", "backup", "bk"});
  EXPECT_EQ(silent.exitCode, 1) << silent.err;
  EXPECT_TRUE(says(silent, "bk/ecr-02 still holds an older backup, of 20")) << silent.err;
  EXPECT_FALSE(says(silent, "bk/ecr-01 still holds")) << silent.err;
  EXPECT_FALSE(says(silent, "bk/ecr-03 still holds")) << silent.err;

  const CtlResult unopened = runCtl(folder, {"--port", folder / "no-such-port", "--ecr", "1-3", "backup", "bk"});
  EXPECT_EQ(unopened.exitCode, 3) << unopened.err;
  for (const char* ecr : {"1", "2", "3"})
    EXPECT_TRUE(says(unopened, "bk/ecr-0" + std::string(ecr) + " still holds an older backup, of 20")) << unopened.err;
}

// Ctrl-C during register 1 (its probe, before a record was sent, the probe
// of a register 1 that does not answer, or its fifth record): registers 2
// and 3 are listed as not reached, and each has its journal line saying
// why; register 1's write is journalled and reported as stopped.
TEST_F(Series, CtrlCJournalsTheRegistersNotReached) {
  struct Case {
    const char* name;
    const char* present;  // the simulator's registers
    const char* awaited;  // in the trace before the Ctrl-C
    bool anySent;
  };
  const std::vector<Case> cases = {
      {"during the probe", "1,2,3", "11 11 30 31", false},  // DC1 DC1 "01"
      {"during the probe of a silent register", "2,3", "11 11 30 31", false},
      {"at record 5", "1,2,3", "0a 57 31 30 3b 35 3b", true},  // "\nW10;5;"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.reset();
    std::filesystem::remove_all(folder / "state");
    std::filesystem::remove_all(folder / "state-home");
    std::filesystem::remove(folder / "line.txt");
    start({"--ecr", c.present, "--byte-delay", "3"});
    makeFile("deps.otd", departmentsFile("Dept "));
    CtlProcess ctl(folder, {"--port", sim->linkPath(), "--trace", "line.txt", "--json", "--ecr", "1-3", "write",
                            "departments", "deps.otd"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline &&
           fileText(folder / "line.txt").find(c.awaited) == std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ctl.signal(SIGINT);
    const CtlResult write = ctl.wait();
    EXPECT_EQ(write.exitCode, 1) << write.err;
    EXPECT_TRUE(says(write, "registers not reached: 2, 3")) << write.err;
    EXPECT_TRUE(says(write, "register 1: failed")) << write.err;
    const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
    for (const char* ecr : {"2", "3"})
      EXPECT_NE(journal.find(" ecr=" + std::string(ecr) +
                             " op=write outcome=not_reached reason=\"the run was interrupted before this register\" "
                             "arguments=departments,deps.otd\n"),
                std::string::npos)
          << journal;
    EXPECT_NE(journal.find(" ecr=1 op=write table=departments range=all only-changed=no outcome=aborted sent="),
              std::string::npos)
        << journal;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(write.out)).object();
    EXPECT_EQ(report["registers"][0]["outcome"].toString(), "failed") << write.out;
    const QJsonObject table = report["registers"][0]["tables"][0].toObject();
    EXPECT_EQ(table["outcome"].toString(), "aborted") << write.out;
    EXPECT_EQ(table["sent"].toInt() > 0, c.anySent) << write.out;
  }
}

// The end of a series says what each register came to as it was: a speed
// refused is a refusal (with its message in the JSON), not a register that
// did not answer; a diff that found differences says so, and its lines on
// stdout name their register.
TEST_F(Series, OutcomesSayWhatHappened) {
  start({"--ecr", "1,2"});
  const CtlResult probe = runCtl(folder, {"--port", sim->linkPath(), "--ecr", "1,2", "--baud", "1234", "--json", "probe"});
  EXPECT_EQ(probe.exitCode, 2) << probe.err;
  EXPECT_FALSE(says(probe, "did not answer")) << probe.err;
  EXPECT_TRUE(says(probe, "register 1: refused")) << probe.err;
  const QJsonObject refused = QJsonDocument::fromJson(QByteArray::fromStdString(probe.out)).object();
  for (int i : {0, 1})
    EXPECT_TRUE(refused["registers"][i]["error"].toString().startsWith("--baud 1234")) << probe.out;

  makeFile("deps.otd", departmentsFile("Dept "));
  ASSERT_EQ(run({"--ecr", "1", "write", "departments", "deps.otd"}).exitCode, 0);
  const CtlResult diff = run({"--ecr", "1,2", "diff", "departments", "deps.otd"});
  EXPECT_EQ(diff.exitCode, 1) << diff.err;
  EXPECT_TRUE(says(diff, "register 1: done")) << diff.err;
  EXPECT_TRUE(says(diff, "register 2: differs")) << diff.err;
  EXPECT_EQ(diff.out.rfind("register 2: departments record 1, ", 0), 0u) << diff.out;
}

// --on-error=skip on a register that stops answering (frozen after record
// 2, or one that takes the selection but never answers a request from
// record 3 on): three records in a row without a reply end the run, instead
// of seconds for every record left.
TEST_F(Series, SkipGivesUpOnARegisterThatStoppedAnswering) {
  struct Case {
    const char* name;
    std::vector<std::string> simOptions;
    bool freeze;  // SIGSTOP once record 3 is on its way
  };
  std::vector<std::string> silent;
  for (int r = 3; r <= 8; ++r) silent.insert(silent.end(), {"--silent-record", "10:" + std::to_string(r)});
  const std::vector<Case> cases = {
      {"frozen", {"--byte-delay", "20"}, true},
      {"selected but silent", silent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.reset();
    start(c.simOptions);
    makeFile("deps.otd", departmentsFile("Dept "));
    std::filesystem::remove(folder / "line.txt");
    CtlProcess ctl(folder, {"--port", sim->linkPath(), "--baud", "115200", "--on-error=skip", "--json", "--trace",
                            "line.txt", "write", "departments", "deps.otd"});
    if (c.freeze) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      // "\nW10;3;": record 3 is on its way.
      while (std::chrono::steady_clock::now() < deadline &&
             fileText(folder / "line.txt").find("0a 57 31 30 3b 33 3b") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ::kill(sim->pid(), SIGSTOP);
    }
    const CtlResult write = ctl.wait();
    if (c.freeze) ::kill(sim->pid(), SIGCONT);
    EXPECT_EQ(write.exitCode, 1) << write.err;
    EXPECT_TRUE(says(write, "the register stopped answering")) << write.err;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(write.out)).object();
    const QJsonObject table = report["registers"][0]["tables"][0].toObject();
    EXPECT_EQ(table["failed"].toInt(), 3) << write.out;
    EXPECT_LE(table["sent"].toInt(), 3) << write.out;
  }
}

// The README's example of two registers on one line, run as written there
// (the simulator's link and state folder in the test's folder).
TEST_F(Series, ReadmeSeriesExampleRunsAsWritten) {
  std::ifstream readme(std::string(KS740_SOURCE_DIR) + "/README.md");
  std::stringstream whole;
  whole << readme.rdbuf();
  const std::string text = whole.str();
  const size_t heading = text.find("Two registers on one line, tried with the simulator:");
  ASSERT_NE(heading, std::string::npos);
  const size_t begin = text.find("```\n", heading) + 4;
  const std::string block = text.substr(begin, text.find("```", begin) - begin);

  // Commands, their continuation lines joined, without comments.
  std::vector<std::pair<std::vector<std::string>, std::string>> commands;
  std::istringstream lines(block);
  std::string line, joined;
  while (std::getline(lines, line)) {
    std::string comment;
    if (const size_t hash = line.find('#'); hash != std::string::npos) {
      comment = line.substr(hash);
      line.erase(hash);
    }
    const bool continued = line.find_last_not_of(' ') != std::string::npos && line[line.find_last_not_of(' ')] == '\\';
    joined += continued ? line.substr(0, line.find_last_not_of(' ')) : line;
    if (continued) continue;
    std::istringstream words(joined);
    std::vector<std::string> command;
    for (std::string word; words >> word;) command.push_back(word);
    if (!command.empty()) commands.push_back({command, comment});
    joined.clear();
  }
  ASSERT_GE(commands.size(), 3u);
  ASSERT_EQ(commands.front().first.at(0), "build/sim/ks740sim");
  ASSERT_EQ(commands.front().first.back(), "&");

  // The simulator's own options, but the link and state are the test's.
  std::vector<std::string> simOptions;
  const auto& simLine = commands.front().first;
  for (size_t i = 1; i + 1 < simLine.size(); ++i) {
    if (simLine[i] == "--link" || simLine[i] == "--state") {
      ++i;
      continue;
    }
    simOptions.push_back(simLine[i]);
  }
  start(simOptions);
  // Register 2 differs from register 1 in record 3; the new file differs
  // from register 1 in record 6 only. Each register must end with the new
  // file, each compared with its own backup.
  const auto departments = [](int changed, const std::string& text) {
    return gridFile(20, [&](int r) { return std::vector<std::string>{r == changed ? text : "Dept " + std::to_string(r)}; });
  };
  makeFile("one.otd", departments(0, ""));
  makeFile("two.otd", departments(3, "Other"));
  ASSERT_EQ(run({"--ecr", "1", "write", "departments", "one.otd"}).exitCode, 0);
  ASSERT_EQ(run({"--ecr", "2", "write", "departments", "two.otd"}).exitCode, 0);
  const std::string wanted = departments(6, "Bakery");
  makeFile("departments.otd", wanted);

  int ran = 0;
  for (const auto& [command, comment] : commands) {
    if (command.at(0) != "build/cli/ks740ctl") continue;
    std::vector<std::string> arguments(command.begin() + 1, command.end());
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
      if (arguments[i] == "--port") arguments[i + 1] = sim->linkPath();
    const CtlResult result = runCtl(folder, arguments);
    const size_t exitAt = comment.find("exit ");
    const int expected = exitAt == std::string::npos ? 0 : std::stoi(comment.substr(exitAt + 5));
    EXPECT_EQ(result.exitCode, expected) << block << "\n" << result.err;
    if (std::find(arguments.begin(), arguments.end(), "--json") != arguments.end()) {
      QJsonParseError error{};
      QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
      EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out;
    }
    ++ran;
  }
  EXPECT_GE(ran, 3);
  for (int ecr : {1, 2}) EXPECT_EQ(fileOfRecords(stored(ecr, kDepartmentsTable), 1, 20), wanted) << ecr;
}

}  // namespace
}  // namespace ks
