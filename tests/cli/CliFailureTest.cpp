// Records that fail their ten calls, a clear that must go past one, and
// Ctrl-C: what happens to the register, the file and the exit code.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <thread>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

constexpr int kArticles = 0, kOperators = 1;

std::vector<std::string> operatorRow(int r) { return {std::to_string(60 + r), "Cash " + std::to_string(r), "1"}; }

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Operator record 5 is refused every time.
class RefusedRecord : public ::testing::Test {
 protected:
  SimProcess sim{{"--error-record", "3:5"}};
  TestFolder folder;

  CtlResult run(const char* onError, const char* command, const char* file) {
    return runCtl(folder, {"--port", sim.linkPath(), onError, command, "operators", file});
  }
};

TEST_F(RefusedRecord, AbortStopsTheRunThereAndKeepsTheOldFile) {
  writeFile(folder / "ops.opr", "the previous file");
  const CtlResult read = run("--on-error=abort", "read", "ops.opr");
  EXPECT_EQ(read.exitCode, 1);
  EXPECT_TRUE(mentions(read.err, "device records not read (ten calls each failed): 5")) << read.err;
  EXPECT_EQ(fileText(folder / "ops.opr"), "the previous file");

  writeFile(folder / "new.opr", gridFile(20, operatorRow));
  const CtlResult write = run("--on-error=abort", "write", "new.opr");
  EXPECT_EQ(write.exitCode, 1);
  EXPECT_TRUE(mentions(write.err, "not written (ten calls each failed): 5")) << write.err;
  sim.sync();
  const auto stored = sim.storedRecords(3);
  EXPECT_EQ(stored.at(4), encodedRow(kOperators, operatorRow(4)));
  EXPECT_EQ(stored.at(6), clearedRecord(kOperators, 6)) << "nothing after the failed record";
}

TEST_F(RefusedRecord, SkipGoesOnAndListsTheRecord) {
  writeFile(folder / "new.opr", gridFile(20, operatorRow));
  const CtlResult write = run("--on-error=skip", "write", "new.opr");
  EXPECT_EQ(write.exitCode, 1);
  EXPECT_TRUE(mentions(write.err, "not written (ten calls each failed): 5")) << write.err;
  sim.sync();
  const auto stored = sim.storedRecords(3);
  EXPECT_EQ(stored.at(5), clearedRecord(kOperators, 5));
  for (int r : {4, 6, 20}) EXPECT_EQ(stored.at(r), encodedRow(kOperators, operatorRow(r))) << r;

  const CtlResult read = run("--on-error=skip", "read", "ops.opr");
  EXPECT_EQ(read.exitCode, 1);
  EXPECT_TRUE(mentions(read.err, "not read (ten calls each failed): 5")) << read.err;
  EXPECT_TRUE(mentions(read.err, "ops.opr: the rows of the device records not read (5) are empty")) << read.err;
  const std::string file = fileText(folder / "ops.opr");
  EXPECT_EQ(fileLine(file, 5), ";;;") << "the failed record is left empty";
  EXPECT_EQ(fileLine(file, 6), stored.at(6));
  EXPECT_EQ(fileLine(file, 20), stored.at(20));
}

// The clear tries a refused record ten times, a second apart, then goes on.
TEST(CliClear, GoesPastARefusedRecordAndListsIt) {
  SimProcess sim({"--error-record", "9:2"});
  TestFolder folder;
  const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), "clear", "payments"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(mentions(result.err, "payments: device records not cleared (ten calls each failed): 2")) << result.err;
  sim.sync();
  size_t writesOfRecord3 = 0;
  for (const TraceRun& run : sim.trace())
    if (run.dir == 'T' && mentions(std::string(run.bytes.begin(), run.bytes.end()), "W9;3;")) ++writesOfRecord3;
  EXPECT_EQ(writesOfRecord3, 1u) << "the clear went on to record 3";
}

// Ctrl-C in the middle of 10000 records: the record on the line completes,
// the line is released, the port closed, and nothing after it is written.
TEST(CliInterrupt, StopsALongWriteAfterTheCurrentRecord) {
  SimProcess sim;
  TestFolder folder;
  auto row = [](int r) {
    return std::vector<std::string>{std::to_string(r), "Item " + std::to_string(r), "9.99", "1.000", "1",
                                    "1",               "1",                         "1",    "0",     "0"};
  };
  writeFile(folder / "items.art", gridFile(10000, row));
  CtlProcess ctl(folder, {"--port", sim.linkPath(), "--trace", "line.txt", "write", "articles", "items.art"});
  // Wait until the write is under way: "W0;" has gone out a few times.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline && fileText(folder / "line.txt").find("0a 57 30 3b 32 30 3b") ==
                                                             std::string::npos)  // "\nW0;20;"
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ctl.signal(SIGINT);
  const CtlResult result = ctl.wait();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(mentions(result.err, "stopped (interrupted)")) << result.err;

  sim.sync();
  const auto stored = sim.storedRecords(0);
  int written = 0;
  while (written < 10000 && stored.at(written + 1) == encodedRow(kArticles, row(written + 1))) ++written;
  EXPECT_GE(written, 20);
  EXPECT_LT(written, 10000);
  EXPECT_TRUE(mentions(result.err, "last record written: " + std::to_string(written) + ";")) << result.err;
  for (int r = written + 1; r <= 10000; ++r)
    ASSERT_EQ(stored.at(r), clearedRecord(kArticles, r)) << "record " << r << " after the stop";
  const Bytes sent = sentBytes(sim.trace());
  // The Stop's release, then the close's.
  const Bytes release = join({fill(8), {0x13, 0x13}, fill(8)});
  const Bytes stopThenClose = join({release, release});
  ASSERT_GE(sent.size(), stopThenClose.size());
  EXPECT_EQ(Bytes(sent.end() - long(stopThenClose.size()), sent.end()), stopThenClose);
}

// Ctrl-C while the register is silent about one record: the run ends after
// the try on the line, not after the record's ten tries (some 14 s); the line
// is released, the records before it are written, and nothing after it.
TEST(CliInterrupt, StopsBetweenTheTriesOfASilentRecord) {
  constexpr int kDepartmentsTable = 10, kDepartments = 3;
  SimProcess sim({"--silent-record", "10:3"});
  TestFolder folder;
  auto row = [](int r) { return std::vector<std::string>{"Dept " + std::to_string(r)}; };
  writeFile(folder / "d.otd", gridFile(20, row));
  CtlProcess ctl(folder, {"--port", sim.linkPath(), "--trace", "line.txt", "write", "departments", "d.otd"});
  // The second try of record 3 is on the line: "\nW10;3;" has gone out twice.
  const std::string record3 = "0a 57 31 30 3b 33 3b";
  auto tries = [&] {
    const std::string trace = fileText(folder / "line.txt");
    size_t count = 0;
    for (size_t at = trace.find(record3); at != std::string::npos; at = trace.find(record3, at + 1)) ++count;
    return count;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline && tries() < 2)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ctl.signal(SIGINT);
  const CtlResult result = ctl.wait();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(mentions(result.err, "stopped (interrupted)")) << result.err;
  EXPECT_LE(tries(), 3u) << "the tries went on after Ctrl-C";

  sim.sync();
  const auto stored = sim.storedRecords(kDepartmentsTable);
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(stored.at(r), encodedRow(kDepartments, row(r))) << "record " << r;
  for (int r = 3; r <= 20; ++r) EXPECT_EQ(stored.at(r), clearedRecord(kDepartments, r)) << "record " << r;
  // The Stop's release, then the close's.
  const Bytes sent = sentBytes(sim.trace());
  const Bytes release = join({fill(8), {0x13, 0x13}, fill(8)});
  const Bytes stopThenClose = join({release, release});
  ASSERT_GE(sent.size(), stopThenClose.size());
  EXPECT_EQ(Bytes(sent.end() - long(stopThenClose.size()), sent.end()), stopThenClose);
}

// The register's adapter goes after record 4 (the simulator hangs up and its
// link goes). The link learns it from the system at record 5; with skip the
// port cannot be opened again, and the run ends there with the device and
// the last record read; with abort it ends at record 5 as well, named the
// same way, and says why (the device gone, not an empty reason). A lost
// device is exit 3, as a port that cannot be opened. No file.
TEST(CliLostDevice, EndsAtTheRecordWhereTheDeviceWent) {
  for (const char* onError : {"--on-error=skip", "--on-error=abort"}) {
    SCOPED_TRACE(onError);
    SimProcess sim({"--hangup-after", "4"});
    TestFolder folder;
    const CtlResult result = runCtl(folder, {"--port", sim.linkPath(), onError, "read", "departments", "d.otd"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(mentions(result.err, "was lost at device record 5: Порт " + sim.linkPath() + ": устройство"))
        << result.err;
    EXPECT_FALSE(mentions(result.err, ": ;")) << result.err;
    EXPECT_TRUE(mentions(result.err, "last record read: 4")) << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "d.otd"));
  }
  // A write of the changed records cut short the same way is told in
  // English alone: the window's end text is not printed as well.
  SimProcess sim({"--hangup-after", "4"});
  TestFolder folder;
  writeFile(folder / "old.otd", gridFile(20, [](int r) { return std::vector<std::string>{"Old " + std::to_string(r)}; }));
  writeFile(folder / "new.otd", gridFile(20, [](int r) { return std::vector<std::string>{"New " + std::to_string(r)}; }));
  const CtlResult write =
      runCtl(folder, {"--port", sim.linkPath(), "--changed-from", "old.otd", "write", "departments", "new.otd"});
  EXPECT_EQ(write.exitCode, 3);
  EXPECT_TRUE(mentions(write.err, "was lost at device record 5: Порт " + sim.linkPath() + ": устройство"))
      << write.err;
  EXPECT_FALSE(mentions(write.err, ": ;")) << write.err;
  EXPECT_FALSE(mentions(write.err, "Операция")) << write.err;
  EXPECT_FALSE(mentions(write.err, "Записано")) << write.err;
}

// Ctrl-C while the last record's reply is on its way: the record completes,
// and with it the table. Nothing is left to stop: exit 0 and the file.
TEST(CliInterrupt, AtTheLastRecordTheTableIsComplete) {
  SimProcess sim({"--byte-delay", "10"});
  TestFolder folder;
  CtlProcess ctl(folder, {"--port", sim.linkPath(), "--trace", "line.txt", "read", "payments", "p.opl"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline &&
         fileText(folder / "line.txt").find("0a 52 39 3b 35 3b") == std::string::npos)  // "\nR9;5;"
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ctl.signal(SIGINT);
  const CtlResult result = ctl.wait();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(fileLine(fileText(folder / "p.opl"), 5), clearedRecord(2, 5));
}

// Ctrl-C while the probe runs: the register still answers, but the run was
// stopped, so the exit code is 1, and the port is closed with the release.
TEST(CliInterrupt, DuringTheProbeExitsOne) {
  SimProcess sim;
  TestFolder folder;
  CtlProcess ctl(folder, {"--port", sim.linkPath(), "--trace", "line.txt", "probe"});
  // The probe's first release has gone out; its wait of a second follows.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && fileText(folder / "line.txt").find("T ff") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ctl.signal(SIGINT);
  const CtlResult result = ctl.wait();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_TRUE(mentions(result.err, "interrupted during the probe")) << result.err;
  sim.sync();
  const Bytes sent = sentBytes(sim.trace());
  // The probe's own closing release, then the close's.
  const Bytes release = join({fill(8), {0x13, 0x13}, fill(8)});
  const Bytes probeThenClose = join({release, release});
  ASSERT_GE(sent.size(), probeThenClose.size());
  EXPECT_EQ(Bytes(sent.end() - long(probeThenClose.size()), sent.end()), probeThenClose);
}

}  // namespace
}  // namespace ks
