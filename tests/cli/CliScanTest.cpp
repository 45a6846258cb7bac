// ks740ctl scan against the simulator: registers at unusual speeds and
// numbers, several on one line, --first, a silent line, and what a scan
// costs, counted in poll tries on the simulator's own trace.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <regex>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tests/cli/CtlProcess.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

QJsonObject json(const CtlResult& result) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(result.out), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out;
  return document.object();
}

// Polls on the line: in a scan only a poll holds DC1 DC1.
int pollsIn(const Trace& trace) {
  const Bytes sent = sentBytes(trace);
  int polls = 0;
  for (size_t i = 1; i < sent.size(); ++i) polls += sent[i - 1] == 0x11 && sent[i] == 0x11;
  return polls;
}

std::string foundText(const QJsonObject& report) {
  std::string text;
  for (const QJsonValue& point : report["found"].toArray())
    text += (text.empty() ? "" : " ") + std::to_string(point["speed"].toInt()) + ":" +
            std::to_string(point["register"].toInt());
  return text;
}

TEST(CliScan, FindsTheRegistersOnTheLine) {
  struct Case {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> scan;
    int exit;
    std::string found;  // speed:number, in the order they answered
    std::string ecrLists;  // the first speed and its --ecr list
    int tries;
  } cases[] = {
      // At 19200 register 57 is heard as noise, so it is tried once more.
      {"unusual speed and number",
       {"--ecr", "57", "--baud", "14400"},
       {"--baud", "19200,14400", "--ecr", "50-60"},
       0, "14400:57", "14400 57", 11 + 1 + 11},
      {"three on one line", {"--ecr", "3,5,8", "--baud", "9600"}, {"--baud", "9600", "--ecr", "1-9"}, 0,
       "9600:3 9600:5 9600:8", "9600 3,5,8", 9},
      {"--first", {"--ecr", "3,5,8", "--baud", "9600"}, {"--baud", "9600", "--ecr", "1-9", "--first"}, 0, "9600:3",
       "9600 3", 3},
      {"silent line", {"--silent"}, {"--baud", "9600,115200", "--ecr", "1-5"}, 3, "", "", 2 * 5},
  };
  for (const Case& c : cases) {
    SimProcess sim(c.sim);
    TestFolder folder;
    std::vector<std::string> arguments = {"--port", sim.linkPath(), "--json", "scan"};
    arguments.insert(arguments.end(), c.scan.begin(), c.scan.end());
    const CtlResult result = runCtl(folder, arguments);
    EXPECT_EQ(result.exitCode, c.exit) << c.name << "\n" << result.err;
    const QJsonObject report = json(result);
    EXPECT_EQ(foundText(report), c.found) << c.name;
    EXPECT_EQ(report["tries"].toInt(), c.tries) << c.name;
    // The time it takes follows from the polls: one byte time-out (300 ms)
    // per silent poll and a second's wait per speed; the silent line's ten
    // polls cost 5 s.
    sim.sync();
    EXPECT_EQ(pollsIn(sim.trace()), c.tries) << c.name;
    // A scan is no series: its messages are not said of one register.
    EXPECT_FALSE(std::regex_search(result.err, std::regex("ks740ctl: register [0-9]+:"))) << c.name << "\n"
                                                                                       << result.err;

    if (!c.found.empty()) {
      const QJsonObject list = report["ecr_lists"].toArray().at(0).toObject();
      const std::string speed = c.ecrLists.substr(0, c.ecrLists.find(' '));
      const std::string ecr = c.ecrLists.substr(c.ecrLists.rfind(' ') + 1);
      EXPECT_EQ(std::to_string(list["speed"].toInt()), speed) << c.name;
      EXPECT_EQ(list["ecr"].toString().toStdString(), ecr) << c.name;
      EXPECT_NE(result.err.find("--baud " + speed + " --ecr " + ecr), std::string::npos) << c.name << result.err;
    }
    const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
    EXPECT_NE(journal.find(" op=scan "), std::string::npos) << c.name << journal;
    EXPECT_NE(journal.find(c.exit == 0 ? "outcome=found" : "outcome=none"), std::string::npos) << journal;
  }
}

// A scan that is refused or cut short still answers --json, and its exit
// status says what happened: a lost line is no "none answered".
TEST(CliScan, RefusedOrCutScansSayWhatHappened) {
  struct Case {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> scan;
    int exit;
    const char* outcome;
    int tries;
    const char* found;  // speed:number
  } cases[] = {
      {"a speed outside the table", {"--ecr", "3"}, {"--baud", "9600,1234"}, 2, "refused", 0, ""},
      {"a speed given twice", {"--ecr", "3", "--baud", "9600"}, {"--baud", "9600,9600", "--ecr", "2-3"}, 0, "found",
       2, "9600:3"},
      // The register pulls its line at its own selection, as an adapter
      // pulled in the middle of the scan.
      {"the line lost", {"--ecr", "3", "--baud", "9600", "--hangup-after", "0"}, {"--baud", "9600", "--ecr", "1-5"},
       1, "failed", 3, ""},
  };
  for (const Case& c : cases) {
    SimProcess sim(c.sim);
    TestFolder folder;
    std::vector<std::string> arguments = {"--port", sim.linkPath(), "--json", "scan"};
    arguments.insert(arguments.end(), c.scan.begin(), c.scan.end());
    const CtlResult result = runCtl(folder, arguments);
    EXPECT_EQ(result.exitCode, c.exit) << c.name << "\n" << result.err;
    const QJsonObject report = json(result);
    EXPECT_EQ(report["exit"].toInt(-1), c.exit) << c.name << result.out;
    EXPECT_EQ(report["outcome"].toString().toStdString(), c.outcome) << c.name;
    EXPECT_EQ(report["tries"].toInt(-1), c.tries) << c.name;
    EXPECT_EQ(foundText(report), c.found) << c.name;
    // ks740ctl speaks English: no text of the window's (Cyrillic in UTF-8).
    EXPECT_EQ(result.err.find('\xD0'), std::string::npos) << c.name << "\n" << result.err;
  }
}

TEST(CliScan, PrintsOneLinePerRegisterForScripts) {
  SimProcess sim({"--ecr", "2,4", "--baud", "115200"});
  TestFolder folder;
  const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), "scan", "--baud", "115200", "--ecr", "1-4"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, sim.linkPath() + " 115200 2\n" + sim.linkPath() + " 115200 4\n");
  EXPECT_NE(result.err.find("--baud 115200 --ecr 2,4"), std::string::npos) << result.err;
}

TEST(CliScan, CtrlCEndsItAfterTheCurrentNumberWithTheRelease) {
  SimProcess sim({"--silent"});
  TestFolder folder;
  CtlProcess scan(folder, {"--port", sim.linkPath(), "--json", "scan", "--baud", "9600"});
  for (int look = 0; look < 200; ++look) {
    sim.sync();
    if (pollsIn(sim.trace()) >= 2) break;
    usleep(100 * 1000);
  }
  scan.signal(SIGINT);
  const CtlResult result = scan.wait();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const QJsonObject report = json(result);
  EXPECT_EQ(report["outcome"].toString(), "stopped");
  sim.sync();
  const Bytes sent = sentBytes(sim.trace());
  const int polls = pollsIn(sim.trace());
  EXPECT_EQ(report["tries"].toInt(), polls);
  EXPECT_LT(polls, 99);
  const Bytes release = join({fill(8), {0x13, 0x13}, fill(8)});
  ASSERT_GT(sent.size(), release.size());
  EXPECT_TRUE(std::equal(release.begin(), release.end(), sent.end() - release.size()));
  // Said as stopped, not as a line where none answered.
  EXPECT_EQ(result.err.find("no register answered"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("interrupted after " + std::to_string(polls) + " polls, none answered"), std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace ks
