// write --changed: only the records that differ from what the register was
// last seen to hold go on the line, remembered between runs per device and
// register number.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <numeric>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"
#include "transfer/RememberedCopy.h"

namespace ks {
namespace {

// Drives the command-line tool against a simulated register and reads from the simulator's trace
// which department records each write put on the line. A test first fills the remembered copy by a
// write or a read, then writes again with --changed and compares the records sent with those
// expected. The copy lives under the test's own folder, so the runs within one test share it. The
// trace keeps growing until it is cleared, so earlier traffic must be dropped before a write is
// judged.
constexpr int kDepartments = 10;  // device table

// Rows count from 1, so the default 0 renames none. departments(7) differs from departments() in
// record 7 alone, "New 7" for "Dept 7".
std::string departments(int renamed = 0) {
  return gridFile(20, [renamed](int r) {
    return std::vector<std::string>{(r == renamed ? "New " : "Dept ") + std::to_string(r)};
  });
}

// The register is passed as text, so a list such as "1,2" goes through unchanged.
CtlResult changedWrite(const TestFolder& folder, const std::string& port, const std::string& file,
                       const std::string& ecr = "1") {
  return runCtl(folder, {"--port", port, "--ecr", ecr, "--changed", "write", "departments", file});
}

// Empties the trace once it is read, so a second call reports only what was written after the
// first.
std::vector<int> sentSince(SimProcess& sim) {
  sim.sync();
  const std::vector<int> records = writeRequests(sim.trace(), kDepartments);
  sim.clearTrace();
  return records;
}

// Compared as a whole vector, so a record missing, repeated or out of order fails the test.
const std::vector<int> kAll = [] {
  std::vector<int> all;
  for (int r = 1; r <= 20; ++r) all.push_back(r);
  return all;
}();

// Each run of ks740ctl is a fresh process: what one wrote, the next knows.
// (A simulator started anew is a new pseudo-terminal, a device of its own.)
TEST(CliRemembered, SurvivesARestartOfTheTool) {
  TestFolder folder;
  writeFile(folder / "d.otd", departments());
  writeFile(folder / "d7.otd", departments(7));
  SimProcess sim({"--link", folder / "line", "--state", folder / "register"});
  const CtlResult first = changedWrite(folder, folder / "line", "d.otd");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find("20 changed records sent, 0 unchanged (as remembered)"), std::string::npos) << first.err;
  sim.clearTrace();
  CtlResult again = changedWrite(folder, folder / "line", "d7.otd");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("1 changed records sent, 19 unchanged"), std::string::npos) << again.err;
  EXPECT_EQ(sentSince(sim), std::vector<int>{7});
  EXPECT_EQ(sim.storedRecords(kDepartments).at(7), "New 7;");

  again = runCtl(folder, {"--port", folder / "line", "--changed", "--json", "write", "departments", "d7.otd"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(sentSince(sim).empty());
  EXPECT_NE(again.out.find("\"sent\": 0, \"unchanged\": 20"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("\"files\": [\"d7.otd\"]"), std::string::npos) << again.out;

  // A read is remembered too: the register changed behind the tool's back
  // (here by another PC, with its own remembered copies) is seen once it is
  // read again.
  TestFolder otherPc;
  writeFile(otherPc / "d3.otd", departments(3));
  ASSERT_EQ(runCtl(otherPc, {"--port", folder / "line", "write", "departments", otherPc / "d3.otd"})
                .exitCode,
            0);
  ASSERT_EQ(runCtl(folder, {"--port", folder / "line", "read", "departments", "r.otd"}).exitCode, 0);
  sim.clearTrace();
  ASSERT_EQ(changedWrite(folder, folder / "line", "d7.otd").exitCode, 0);
  EXPECT_EQ(sentSince(sim), (std::vector<int>{3, 7}));
}

TEST(CliRemembered, FailedRecordsAreForgotten) {
  TestFolder folder;
  writeFile(folder / "d.otd", departments());
  std::filesystem::path firstDevice;
  {
    SimProcess sim({"--link", folder / "line", "--error-record", "10:5"});
    firstDevice = std::filesystem::canonical(folder / "line");
    const CtlResult failed =
        runCtl(folder, {"--port", folder / "line", "--on-error=skip", "write", "departments", "d.otd"});
    ASSERT_EQ(failed.exitCode, 1) << failed.err;
  }
  // The same line, a fresh register: the tool cannot tell, and sends only
  // what it does not know to be there. The copy belongs to the device: when
  // the system gives the new register another pseudo-terminal (another test
  // may hold the old one), nothing is known and everything is sent.
  SimProcess sim({"--link", folder / "line"});
  const bool sameDevice = std::filesystem::canonical(folder / "line") == firstDevice;
  const CtlResult again = changedWrite(folder, folder / "line", "d.otd");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  std::vector<int> everyRecord(20);
  std::iota(everyRecord.begin(), everyRecord.end(), 1);
  EXPECT_EQ(sentSince(sim), sameDevice ? std::vector<int>{5} : everyRecord);
}

TEST(CliRemembered, KeptPerRegisterAndPerDevice) {
  TestFolder folder;
  writeFile(folder / "d.otd", departments());
  SimProcess line({"--ecr", "1,2"});
  SimProcess other;
  ASSERT_EQ(changedWrite(folder, line.linkPath(), "d.otd").exitCode, 0);
  line.clearTrace();

  // Same device, other number: what register 1 was sent must not count for register 2.
  ASSERT_EQ(changedWrite(folder, line.linkPath(), "d.otd", "2").exitCode, 0);
  EXPECT_EQ(sentSince(line), kAll);
  // Same number, other device: again nothing is known, so all 20 go out.
  ASSERT_EQ(changedWrite(folder, other.linkPath(), "d.otd").exitCode, 0);
  EXPECT_EQ(sentSince(other), kAll);
  const CtlResult both = changedWrite(folder, line.linkPath(), "d.otd", "1,2");
  ASSERT_EQ(both.exitCode, 0) << both.err;
  EXPECT_TRUE(sentSince(line).empty());

  const auto file = folder / ("state-home/ks740cfg/registers/" + deviceFolderName(line.linkPath()) +
                              "/ecr-02/departments.copy");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
  // The mask drops the file type bits, leaving read and write for the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The simulator's link and the pseudo-terminal it points at are one device,
// as a udev link and the /dev/ttyUSB behind it are: what was written under
// one name is known under the other.
TEST(CliRemembered, AliasesOfOneDeviceShareOneCopy) {
  TestFolder folder;
  writeFile(folder / "d.otd", departments());
  writeFile(folder / "d7.otd", departments(7));
  SimProcess sim;
  const std::string device = std::filesystem::canonical(sim.linkPath());
  ASSERT_EQ(changedWrite(folder, sim.linkPath(), "d.otd").exitCode, 0);
  ASSERT_EQ(changedWrite(folder, device, "d7.otd").exitCode, 0);
  sim.clearTrace();
  const CtlResult back = changedWrite(folder, sim.linkPath(), "d.otd");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(sentSince(sim), std::vector<int>{7});
  EXPECT_EQ(sim.storedRecords(kDepartments).at(7), "Dept 7;");
}

TEST(CliRemembered, AClearForgetsItsTable) {
  TestFolder folder;
  writeFile(folder / "d.otd", departments());
  SimProcess sim;
  ASSERT_EQ(changedWrite(folder, sim.linkPath(), "d.otd").exitCode, 0);
  // If the copy outlived the clear, it would still equal d.otd and the next write would send
  // nothing to an emptied table.
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "clear", "departments"}).exitCode, 0);
  sim.clearTrace();
  ASSERT_EQ(changedWrite(folder, sim.linkPath(), "d.otd").exitCode, 0);
  EXPECT_EQ(sentSince(sim), kAll);
}

// --changed-from also teaches the remembered copy what it sent.
TEST(CliRemembered, AWriteComparedWithAnOldFileIsRemembered) {
  TestFolder folder;
  writeFile(folder / "d.otd", departments());
  writeFile(folder / "d7.otd", departments(7));
  SimProcess sim;
  ASSERT_EQ(changedWrite(folder, sim.linkPath(), "d.otd").exitCode, 0);
  ASSERT_EQ(runCtl(folder, {"--port", sim.linkPath(), "--changed-from", "d.otd", "write", "departments", "d7.otd"})
                .exitCode,
            0);
  sim.clearTrace();
  ASSERT_EQ(changedWrite(folder, sim.linkPath(), "d7.otd").exitCode, 0);
  // Had the compared write not been remembered, the copy would still hold "Dept 7" and record 7
  // would be sent again.
  EXPECT_TRUE(sentSince(sim).empty());
}

// Every row of the file is the operator's statement of its record: a row not
// remembered is sent, empty or not, exactly as a plain write would send it;
// the records a diff by the remembered copy lists are the ones sent, and the
// register then holds the file whatever it held before.
TEST(CliRemembered, RowsNotRememberedAreSentEmptyOrNot) {
  TestFolder folder;
  std::filesystem::create_directories(folder / "register");
  std::string held;
  for (int r = 1; r <= 20; ++r) held += std::to_string(r) + "\tOld " + std::to_string(r) + ";\n";
  writeFile(folder / "register/table-10.txt", held);
  writeFile(folder / "d3.otd", gridFile(20, [](int r) {
              return std::vector<std::string>{r <= 3 ? "Dept " + std::to_string(r) : ""};
            }));
  SimProcess sim({"--state", folder / "register"});
  const CtlResult diff =
      runCtl(folder, {"--port", sim.linkPath(), "--remembered", "--json", "diff", "departments", "d3.otd"});
  EXPECT_EQ(diff.exitCode, 1) << diff.err;
  EXPECT_NE(diff.out.find("{\"record\": 20, \"row\": 20, \"known\": false"), std::string::npos) << diff.out;
  sentSince(sim);
  const CtlResult write =
      runCtl(folder, {"--port", sim.linkPath(), "--changed", "--json", "write", "departments", "d3.otd"});
  ASSERT_EQ(write.exitCode, 0) << write.err;
  EXPECT_EQ(sentSince(sim), kAll);
  EXPECT_EQ(write.out.find("not_known"), std::string::npos) << write.out;
  EXPECT_EQ(sim.storedRecords(kDepartments).at(4), ";");
  EXPECT_EQ(runCtl(folder, {"--port", sim.linkPath(), "diff", "departments", "d3.otd"}).exitCode, 0);
}

}  // namespace
}  // namespace ks
