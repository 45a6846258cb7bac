// diff TABLE FILE: the register's table read and compared with a file as a
// write would send it; exit 0 same, 1 different, 2 refused, 3 no register.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/CtlProcess.h"
#include "tests/cli/TableTexts.h"
#include "tests/support/SimProcess.h"

namespace ks {
namespace {

// Seeds a simulated register from a state folder, runs diff on files that match it or differ in
// chosen rows, and checks the exit code, the report and what went on the line. The seed and the
// files are built by the same row functions, so a difference exists only where a test asks for
// one. Each test fills the state folder before it starts the simulator on it. The second test goes
// on to a write, to show that it sends what the diff found.
constexpr int kArticles = 0;

// department(7, 7) gives "New 7" and department(7, 0) gives "Dept 7". Records count from 1, so a
// renamed of 0 changes none.
std::string department(int r, int renamed) { return (r == renamed ? "New " : "Dept ") + std::to_string(r); }

std::string departmentsFile(int renamed = 0) {
  return gridFile(20, [renamed](int r) { return std::vector<std::string>{department(r, renamed)}; });
}

// Only the price can be varied; the other fields depend on r alone, so two rows for the same r
// differ in the price or not at all.
std::vector<std::string> article(int r, const std::string& price = "1.50") {
  return {std::to_string(r), "Item " + std::to_string(r), price, "2.000", "1", "1", "1", "1", "0", "0"};
}

// The register: departments "Dept r", articles 1 to 1000 as `article`,
// service parameters all 1.
void seedRegister(const TestFolder& folder) {
  std::filesystem::create_directories(folder / "state");
  std::string departments, articles;
  // A state line is the record number, a tab and the record text, in which the field ends with a
  // semicolon: "7", tab, "Dept 7;".
  for (int r = 1; r <= 20; ++r) departments += std::to_string(r) + "\t" + department(r, 0) + ";\n";
  // The articles go through encodedRow, so that the register holds them in the form a write would
  // send, with the price as "1.50".
  for (int r = 1; r <= 1000; ++r) articles += std::to_string(r) + "\t" + encodedRow(kArticles, article(r)) + "\n";
  writeFile(folder / "state/table-10.txt", departments);
  writeFile(folder / "state/table-0.txt", articles);
  writeFile(folder / "state/table-8.txt", "1\t1;1;1;1;1;1;1;1;1;1;;\n");
}

TEST(CliDiff, SameDifferentRefused) {
  TestFolder folder;
  seedRegister(folder);
  SimProcess sim({"--state", folder / "state"});
  writeFile(folder / "same.otd", departmentsFile());
  writeFile(folder / "new7.otd", departmentsFile(7));
  // Rows 1 to 3 go to records 801 to 803; row 2 with another price, row 3
  // with "1.5" for "1.50", which is the same record on the line.
  writeFile(folder / "a.art",
            gridFile(10000, [](int r) { return r <= 3 ? article(r + 800, r == 2 ? "3.2" : "1.5") : article(r); }));
  writeFile(folder / "bad.art", gridFile(10000, [](int r) { return article(r, r == 1 ? "abc" : "1.50"); }));
  writeFile(folder / "svc.slu", "1;1;1;1;1;1;1;1;2;1;;\r\n");
  const std::string port = sim.linkPath();
  const struct {
    std::vector<std::string> arguments;
    int exit;
    std::string out;  // stdout, exactly
    const char* says;  // on stderr
  } cases[] = {
      {{"diff", "departments", "same.otd"}, 0, "", "departments: register 1 holds same.otd"},
      {{"diff", "departments", "new7.otd"},
       1,
       "departments record 7, Название отдела (22 символа): \"Dept 7\" -> \"New 7\"\n",
       "1 record of register 1 differs from new7.otd"},
      {{"--range", "1:3@801", "diff", "articles", "a.art"},
       1,
       "articles record 802 (row 2), Цена: \"1.50\" -> \"3.20\"\n",
       "1 record of register 1 differs"},
      {{"diff", "service", "svc.slu"}, 1, "service record 1, Весы: \"1\" -> \"2\"\n", "differ"},
      {{"diff", "departments", "missing.otd"}, 2, "", "missing.otd"},
      {{"diff", "articles", "bad.art"}, 2, "", "abc"},
      {{"diff", "nothing", "same.otd"}, 2, "", "unknown table"},
      {{"--range", "1:3", "diff", "departments", "same.otd"}, 2, "", "--range applies to the articles table only"},
      {{"--ecr", "2", "diff", "departments", "same.otd"}, 3, "", "no register 2 answers"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--port", port};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CtlResult result = runCtl(folder, arguments);
    EXPECT_EQ(result.exitCode, c.exit) << c.says << "\n" << result.err;
    EXPECT_EQ(result.out, c.out) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
  sim.sync();
  EXPECT_TRUE(writeRequests(sim.trace(), 10).empty());
  // A register read whole that differs is told as differing, not as failed.
  const CtlResult differs = runCtl(folder, {"--port", port, "--json", "diff", "departments", "new7.otd"});
  EXPECT_NE(differs.out.find("\"exit\": 1, \"outcome\": \"differs\""), std::string::npos) << differs.out;
  // The journal tells a comparison from a read into the file.
  const std::string journal = fileText(folder / "state-home/ks740cfg/journal.log");
  EXPECT_NE(journal.find("op=diff table=departments"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("op=read"), std::string::npos) << journal;
}

// The register's records as its replies gave them: a price it holds with a
// third decimal, and a short record, differ from a file that a write would
// send as the same bytes the read would make of them.
TEST(CliDiff, ComparesTheRegistersOwnBytes) {
  TestFolder folder;
  seedRegister(folder);
  writeFile(folder / "state/table-0.txt", "7\t7;Milk;12.555;1.000;1;1;1;1;0;0;\n8\t8;Bread;\n");
  SimProcess sim({"--state", folder / "state"});
  writeFile(folder / "m.art", gridFile(10000, [](int r) {
              if (r == 7) return std::vector<std::string>{"7", "Milk", "12.56", "1.000", "1", "1", "1", "1", "0", "0"};
              if (r == 8) return std::vector<std::string>{"8", "Bread", "", "", "", "", "", "", "", ""};
              return std::vector<std::string>(10, "");
            }));
  const CtlResult diff = runCtl(folder, {"--port", sim.linkPath(), "--range", "7:8", "diff", "articles", "m.art"});
  EXPECT_EQ(diff.exitCode, 1) << diff.err;
  EXPECT_NE(diff.out.find("articles record 7, Цена: \"12.555\" -> \"12.56\"\n"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("articles record 8, Цена: (no such field) -> \"0.00\"\n"), std::string::npos) << diff.out;
  EXPECT_NE(diff.err.find("2 records of register 1 differ from m.art"), std::string::npos) << diff.err;
}

// A diff reads: the remembered copy then knows the register, and a write of
// the changed records sends exactly the records the diff listed.
TEST(CliDiff, JsonAndTheWriteThatFollows) {
  TestFolder folder;
  seedRegister(folder);
  SimProcess sim({"--state", folder / "state", "--error-record", "10:5"});
  writeFile(folder / "new7.otd", departmentsFile(7));
  const CtlResult diff =
      runCtl(folder, {"--port", sim.linkPath(), "--on-error=skip", "--json", "diff", "departments", "new7.otd"});
  EXPECT_EQ(diff.exitCode, 1) << diff.err;
  EXPECT_NE(diff.err.find("departments: 1 record of register 1 differs from new7.otd; 1 record of register 1 not "
                          "known (not read or not remembered)"),
            std::string::npos)
      << diff.err;
  EXPECT_NE(diff.out.find("\"operation\": \"diff\""), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("\"same\": false, \"differences\": [{\"record\": 5, \"row\": 5, \"known\": false, "
                          "\"fields\": [{\"field\": 1, \"name\": \"Название отдела (22 символа)\", "
                          "\"register\": null, \"file\": \"Dept 5\"}]}, {\"record\": 7, \"row\": 7, \"known\": true, \"fields\": [{\"field\": 1, "
                          "\"name\": \"Название отдела (22 символа)\", \"register\": \"Dept 7\", \"file\": \"New 7\"}]}]"),
            std::string::npos)
      << diff.out;
  // Record 5 was not read: the register's outcome is a failure, not only a difference.
  EXPECT_NE(diff.out.find("\"exit\": 1, \"outcome\": \"failed\""), std::string::npos) << diff.out;

  // By the remembered copy the read made: record 5, not read, is not
  // remembered, and nothing says the register holds an empty name. A port
  // that is not there has nothing remembered, and the message says so.
  const CtlResult remembered = runCtl(folder, {"--port", sim.linkPath(), "--remembered", "diff", "departments", "new7.otd"});
  EXPECT_EQ(remembered.exitCode, 1) << remembered.err;
  EXPECT_EQ(remembered.out,
            "departments record 5: not remembered\n"
            "departments record 5, Название отдела (22 символа): (not remembered) -> \"Dept 5\"\n"
            "departments record 7, Название отдела (22 символа): \"Dept 7\" -> \"New 7\"\n");
  const CtlResult nowhere = runCtl(folder, {"--port", "/nonexistent", "--remembered", "diff", "departments", "new7.otd"});
  EXPECT_EQ(nowhere.exitCode, 1) << nowhere.err;
  EXPECT_NE(nowhere.err.find("departments: nothing is remembered for /nonexistent (no such device) register 1"),
            std::string::npos)
      << nowhere.err;
  EXPECT_EQ(remembered.err.find("nothing is remembered"), std::string::npos) << remembered.err;

  sim.clearTrace();
  const CtlResult write =
      runCtl(folder, {"--port", sim.linkPath(), "--on-error=skip", "--changed", "write", "departments", "new7.otd"});
  EXPECT_EQ(write.exitCode, 1) << write.err;  // record 5 still fails
  sim.sync();
  const std::vector<int> sent = writeRequests(sim.trace(), 10);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), 7);
  for (size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_EQ(sent[i], 5);
}

// An operator's password is never printed, on stdout or in the JSON: its
// field is named as changed, without either value.
TEST(CliDiff, PasswordsAreNotShown) {
  TestFolder folder;
  writeFile(folder / "ops.opr", gridFile(20, [](int r) {
              return std::vector<std::string>{r == 1 ? "918273" : std::to_string(r), "Name", "1"};
            }));
  SimProcess sim;
  const CtlResult text = runCtl(folder, {"--port", sim.linkPath(), "diff", "operators", "ops.opr"});
  EXPECT_EQ(text.exitCode, 1) << text.err;
  EXPECT_NE(text.out.find("operators record 1, Пароль: (changed)\n"), std::string::npos) << text.out;
  const CtlResult json = runCtl(folder, {"--port", sim.linkPath(), "--json", "diff", "operators", "ops.opr"});
  EXPECT_EQ(json.exitCode, 1) << json.err;
  EXPECT_NE(json.out.find("{\"field\": 1, \"name\": \"Пароль\", \"password\": true, \"register\": null, "
                          "\"file\": null}"),
            std::string::npos)
      << json.out;
  for (const CtlResult* result : {&text, &json})
    EXPECT_EQ((result->out + result->err).find("918273"), std::string::npos) << result->out << result->err;
}

}  // namespace
}  // namespace ks
