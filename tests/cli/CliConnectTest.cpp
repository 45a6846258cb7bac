// Connecting to the register, exit codes 2 and 3, and the line trace.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/ExpectSent.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

// Runs the tool against a simulated register and checks the exit code, the message and the bytes
// on the line when a connection works, fails or is refused beforehand. Exit code 3 stands for a
// port or register that can't be reached, 2 for a command or file turned down with nothing sent.
// Messages are matched by part through mentions, so wording around the part may vary. Tests that
// look at the simulator's trace call sim.sync() first, and joinedRuns makes that trace comparable
// with the one the tool writes.
bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Adjacent runs of one direction joined: how the two ends may split runs
// differs, the bytes and their order may not.
Trace joinedRuns(const Trace& trace) {
  Trace joined;
  for (const TraceRun& run : trace) {
    // The empty check has to come first, as back() on an empty vector is undefined. Runs T 01, T
    // 02, R 03 become T 01 02, R 03, while a later T run starts a new entry because R lies
    // between.
    if (!joined.empty() && joined.back().dir == run.dir)
      joined.back().bytes.insert(joined.back().bytes.end(), run.bytes.begin(), run.bytes.end());
    else
      joined.push_back(run);
  }
  return joined;
}

// The bytes that release the line: two 0x13 between two stretches of fill.
const Bytes kRelease = join({fill(8), {0x13, 0x13}, fill(8)});

TEST(CliConnect, ProbeExitsZeroWhenTheRegisterAnswersOnAPathOrAComPort) {
  SimProcess sim({"--ecr", "7"});
  TestFolder folder;
  // The simulator is register 7 alone, so --ecr 7 has to reach the wire for the probe to get an
  // answer.
  const CtlResult byPath = runCtl(folder, {"--port", sim.linkPath(), "--ecr", "7", "probe"});
  EXPECT_EQ(byPath.exitCode, 0) << byPath.err;
  EXPECT_TRUE(mentions(byPath.err, "register 7 answers")) << byPath.err;

  // KS740_PORTS is a list separated by colons, and COM2 picks its second entry. The first names a
  // device that does not exist, so counting from the wrong end or from zero would make the probe
  // fail.
  const CtlResult byNumber = runCtl(folder, {"-q", "--port", "COM2", "--ecr", "7", "probe"},
                                    {{"KS740_PORTS", folder / "no-such-tty:" + sim.linkPath()}});
  EXPECT_EQ(byNumber.exitCode, 0) << byNumber.err;
  EXPECT_EQ(byNumber.err, "") << "--quiet says nothing but errors";
}

TEST(CliConnect, ExitsThreeWhenThePortCannotBeOpenedOrNoRegisterAnswers) {
  SimProcess sim({"--ecr", "1"});
  TestFolder folder;
  const CtlResult missing = runCtl(folder, {"--port", folder / "no-such-tty", "probe"});
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_TRUE(mentions(missing.err, "cannot open")) << missing.err;

  // The list has one entry, so COM3 has nothing to point to. That counts as a port that can't be
  // opened, exit code 3, and not as a usage error.
  const CtlResult noEntry = runCtl(folder, {"--port", "COM3", "probe"}, {{"KS740_PORTS", sim.linkPath()}});
  EXPECT_EQ(noEntry.exitCode, 3);
  EXPECT_TRUE(mentions(noEntry.err, "COM3 (no such port)")) << noEntry.err;

  // Register 2 is not there: the probe gives up, and the port is still
  // closed with the release sequence.
  const CtlResult silent = runCtl(folder, {"--port", sim.linkPath(), "--ecr", "2", "read", "articles", "a.art"});
  EXPECT_EQ(silent.exitCode, 3);
  EXPECT_TRUE(mentions(silent.err, "no register 2 answers")) << silent.err;
  // A read that gets no answer must not leave an empty or partial table file behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "a.art"));
  sim.sync();
  const Bytes sent = sentBytes(sim.trace());
  // The probe ends with a release of its own; the close sends one more.
  const Bytes probeThenClose = join({kRelease, kRelease});
  // Without this check a short trace would put the start of the tail before sent.begin(), which is
  // undefined.
  ASSERT_GE(sent.size(), probeThenClose.size());
  EXPECT_EQ(Bytes(sent.end() - long(probeThenClose.size()), sent.end()), probeThenClose);
}

TEST(CliConnect, UsageErrorsAndBadFilesExitTwoWithNothingSent) {
  SimProcess sim;
  TestFolder folder;
  std::filesystem::create_directory(folder / "empty");
  std::filesystem::create_directory(folder / "twice");
  // Both files claim the departments table, as the extension counts in either case. Restore has to
  // name the two instead of choosing one.
  writeFile(folder / "twice/a.otd", "");
  writeFile(folder / "twice/b.OTD", "");
  std::filesystem::create_directory(folder / "bad");
  // A good file beside a bad one: the bad one stops the restore all the same.
  writeFile(folder / "bad/departments.otd", gridFile(20, [](int) { return std::vector<std::string>{"name"}; }));
  // One record where the operators table needs 20, so the restore stops at the end of this file.
  writeFile(folder / "bad/operators.opr", ";;;\r\n");
  // Two of the 20 departments, so record 3 is the first one missing.
  writeFile(folder / "short.otd", "one;\r\ntwo;\r\n");
  // The second record has two fields where operators have three. It is reported before the absence
  // of the third record.
  writeFile(folder / "fields.opr", "1;first;0;\r\n2;second\r\n");
  // Parameter lines with fewer values than the table's boxes.
  writeFile(folder / "p.pak", "1;2;3\n");
  std::filesystem::create_directory(folder / "pac");
  // A value counts when a semicolon ends it, so this line holds 0 of 8. By the same rule "1;2;3"
  // in p.pak holds 2 of 10, as nothing ends the 3.
  writeFile(folder / "pac/receipt.pac", "no separators here\r\n");
  // The tool's own CSV, or one without its byte-order mark, under a table
  // file's name; a parameter file starting with the mark.
  std::filesystem::create_directory(folder / "csv");
  writeFile(folder / "csv/departments.otd", "\xEF\xBB\xBFРяд;Название отдела (22 символа)\r\n1;Хліб\r\n");
  // Commas and no byte-order mark, yet the heading words are enough for the file to be recognised
  // as CSV.
  writeFile(folder / "heading.otd", "Ряд,Название отдела (22 символа)\r\n1,Хліб\r\n");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xBF1" would
  // be read as one escape that is too large for a char.
  writeFile(folder / "bom.pak", "\xEF\xBB\xBF" "1;0;0;0;0;0;0;0;3;0;\r\n");
  writeFile(folder / "bad.pak", "12a;0;0;0;0;0;9;0;3;0;\r\n");
  // There are enough semicolons for all ten values, so the count passes and the empty first field
  // is what gets reported.
  writeFile(folder / "empty.pak", ";;;;;;;;;;\r\n");
  // Fields 2 and 9 are empty, and the message names the first of them.
  writeFile(folder / "gaps.pak", "1;;1;50;0;0;0;0;;0;\r\n");
  writeFile(folder / "long.otd", gridFile(20, [](int r) { return std::vector<std::string>{r == 3 ? std::string(30, 'N') : "x"}; }));
  writeFile(folder / "a.art", gridFile(10000, [](int r) { return std::vector<std::string>(10, std::to_string(r)); }));
  // Rows 5 and 11 carry a third decimal, which the register would round to 12.56. A write of the
  // whole file names record 5 and counts two fields. With --range 11:20@40 row 5 is outside, so
  // row 11, device record 40, is named.
  writeFile(folder / "rounded.art", gridFile(10000, [](int r) {
              return std::vector<std::string>{"1", "x", r == 5 || r == 11 ? "12.555" : "1", "1", "1", "1", "1", "1", "0", "0"};
            }));
  // Another table's records under a right extension, or more than the table
  // holds: nothing beyond the table's fields and records is left unread.
  std::filesystem::create_directory(folder / "r3");
  // Article rows under the departments extension. The name of the file fits, so its contents have
  // to give it away: ten fields where the table has one.
  writeFile(folder / "r3/departments.otd", gridFile(10000, [](int r) {
              return std::vector<std::string>{std::to_string(r), "Item", "1.00", "1.000", "1", "1", "1", "0", "0", "0"};
            }));
  writeFile(folder / "a.opr", gridFile(20, [](int) {
              return std::vector<std::string>{"1", "Op1", "0.00", "0.000", "1", "1", "1", "1", "0", "0"};
            }));
  writeFile(folder / "name.otd", gridFile(20, [](int r) { return std::vector<std::string>{r == 4 ? "Fish;Meat" : "x"}; }));
  writeFile(folder / "more.otd", gridFile(21, [](int) { return std::vector<std::string>{"x"}; }));
  // Row 12 is the second row of 11:20@40, which makes it device record 41 in the message.
  writeFile(folder / "price.art", gridFile(10000, [](int r) {
              return std::vector<std::string>{"1", "x", r == 12 ? "abc" : "1", "1", "1", "1", "1", "1", "0", "0"};
            }));
  // An eleventh value after the ten that the register table takes.
  writeFile(folder / "e.pak", "1;0;1;50;0;0;0;0;3;0;7;\r\n");
  writeFile(folder / "two.pak", "1;0;1;50;0;0;0;0;3;0;\r\n1;0;1;50;0;0;0;0;3;0;\r\n");
  const std::string port = sim.linkPath();
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  // Some cases name files that don't exist, so the option has to be refused before the file is
  // looked at. 1:3@9999 is one: its rows would go to records 9999 to 10001, and the articles table
  // ends at 10000.
  const Case cases[] = {
      {{"--port", port, "frobnicate"}, "unknown command"},
      {{"--port", port, "read", "nosuch", "x.art"}, "unknown table 'nosuch'"},
      {{"--port", port, "--baud", "2400", "probe"}, "the line speeds are 4800"},
      {{"--port", port, "--range", "10:5", "read", "articles", "x.art"}, "--range"},
      {{"--port", port, "--range", "1:3@9999", "write", "articles", "x.art"}, "--range"},
      {{"--port", port, "--range", "1:2", "read", "operators", "x.opr"}, "articles table only"},
      {{"--port", port, "--range", "1:2", "clear", "articles"}, "does not apply to clear"},
      {{"--port", port, "--range", "1:2", "backup", "b"}, "does not apply to backup"},
      {{"--port", port, "clear", "register"}, "parameter table"},
      {{"--port", port, "read", "articles", folder.path()}, "is a folder"},
      {{"--port", port, "read", "departments", ""}, "the file name is empty"},
      {{"--port", port, "read", "articles", "no/such/folder/x.art"}, "does not exist"},
      {{"--port", port, "--trace", "no/such/folder/t.txt", "probe"}, "trace file"},
      {{"--port", port, "write", "departments", "missing.otd"}, "cannot open missing.otd"},
      {{"--port", port, "write", "departments", "short.otd"}, "record 3"},
      {{"--port", port, "write", "operators", "fields.opr"}, "record 2 has fewer than 3 fields"},
      {{"--port", port, "restore", "empty"}, "no table file"},
      {{"--port", port, "restore", "twice"}, "more than one file for the departments table: a.otd, b.OTD"},
      {{"--port", port, "restore", "bad"}, "operators.opr: the file ends"},
      {{"--port", port, "write", "register", "p.pak"}, "p.pak: line 1 holds 2 of the 10 values"},
      {{"--port", port, "restore", "pac"}, "receipt.pac: line 1 holds 0 of the 8 values"},
      {{"--port", port, "restore", "csv"}, "departments.otd: line 1 starts with CSV column headings"},
      {{"--port", port, "write", "departments", "heading.otd"}, "heading.otd: line 1 starts with CSV column headings"},
      {{"--port", port, "write", "register", "bom.pak"}, "bom.pak: line 1 starts with a UTF-8 byte-order mark"},
      {{"--port", port, "write", "register", "bad.pak"}, "bad.pak: the record, field 1 (Номер аппарата:): \"12a\" is not"},
      {{"--port", port, "write", "register", "empty.pak"}, "empty.pak: the record, field 1 (Номер аппарата:): is empty"},
      {{"--port", port, "write", "register", "gaps.pak"}, "gaps.pak: the record, field 2 ("},
      {{"--port", port, "write", "departments", "long.otd"},
       "long.otd: record 3, field 1 (Название отдела (22 символа)) holds 30 characters, the register takes 22"},
      {{"--port", port, "write", "articles", "rounded.art"},
       "rounded.art: record 5, field 3 (Цена) holds 12.555, the register keeps 12.56 (2 fields cut or rounded); "
       "nothing was sent (--cut sends texts cut and numbers rounded)"},
      {{"--port", port, "--range", "11:20@40", "write", "articles", "rounded.art"},
       "rounded.art: row 11 (device record 40), field 3 (Цена) holds 12.555"},
      {{"--port", port, "--range", "11:20@40", "write", "articles", "price.art"},
       "price.art: row 12 (device record 41), field 3 (Цена): \"abc\" is not a number; nothing was sent"},
      {{"--port", port, "diff", "departments", "long.otd"},
       "long.otd: record 3, field 1 (Название отдела (22 символа)) holds 30 characters, the register takes 22 (1 "
       "fields cut or rounded); the register cannot hold it as it stands (--cut compares what a write with --cut "
       "would send: the first characters)"},
      {{"--port", port, "write", "departments", "a.art"},
       "a.art has the extension of the articles table (.ART), not of the departments table (.OTD)"},
      {{"--port", port, "read", "departments", "x.art"}, "x.art has the extension of the articles table"},
      {{"--port", port, "restore", "r3"}, "departments.otd: line 1 holds more than the 1 field of the departments table"},
      {{"--port", port, "write", "operators", "a.opr"}, "a.opr: line 1 holds more than the 3 fields of the operators"},
      {{"--port", port, "write", "departments", "name.otd"}, "name.otd: line 4 holds more than the 1 field"},
      {{"--port", port, "write", "departments", "more.otd"},
       "more.otd: the departments table has 20 records, but the file goes on at line 21"},
      {{"--port", port, "write", "register", "e.pak"}, "e.pak: line 1 holds more than the 10 fields of the register"},
      {{"--port", port, "write", "register", "two.pak"}, "two.pak: the register table has 1 record, but the file goes on"},
      {{"--port", port, "--changed-from", "more.otd", "write", "departments", "bad/departments.otd"},
       "more.otd: the departments table has 20 records, but the file goes on at line 21"},
      {{"--port", port, "diff", "register", "e.pak"}, "e.pak: line 1 holds more than the 10 fields"},
  };
  // The cases share one simulator and one folder, which works because none of them may change
  // either. Both checks print the expected text, so a failure shows which case it was.
  for (const Case& c : cases) {
    const CtlResult result = runCtl(folder, c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.says << "\n" << result.err;
    EXPECT_TRUE(mentions(result.err, c.says)) << c.says << "\n" << result.err;
  }
  sim.sync();
  // The whole trace has to be empty, not just free of writes: even the probe for the register
  // counts as sending.
  EXPECT_TRUE(sim.trace().empty()) << "a refused command sends nothing";
}

TEST(CliConnect, TraceHoldsEveryByteOfTheLineAndIsPrivate) {
  SimProcess sim;
  TestFolder folder;
  const CtlResult result =
      runCtl(folder, {"--port", sim.linkPath(), "--trace", "line.txt", "read", "operators", "ops.opr"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  sim.sync();
  const Trace tool = joinedRuns(readTrace(folder / "line.txt"));
  const Trace simulator = joinedRuns(sim.trace());
  // An assertion and not an expectation, because the loop uses one index for both traces and would
  // read past the end of the shorter one.
  ASSERT_EQ(tool.size(), simulator.size());
  for (size_t i = 0; i < tool.size(); ++i) {
    EXPECT_EQ(tool[i].dir, simulator[i].dir) << "run " << i;
    EXPECT_EQ(byteDifference(tool[i].bytes, simulator[i].bytes), "") << "run " << i;
  }
  struct stat info = {};
  ASSERT_EQ(::stat((folder / "line.txt").c_str(), &info), 0);
  // The mask removes the file type bits from st_mode, leaving read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the trace carries the operators' passwords";
}

}  // namespace
}  // namespace ks
