// The parts of ks740ctl that need no register: the command line, table names,
// record lists, the progress line, the trace file and the port argument.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "cli/CliOptions.h"
#include "cli/Usage.h"
#include "link/TraceFile.h"
#include "cli/PortSelection.h"
#include "cli/ProgressDisplay.h"
#include "cli/RecordList.h"
#include "cli/TableArgument.h"
#include "tests/cli/CtlProcess.h"

namespace ks {
namespace {

// Turns UTF-8 literals into the full argument list parseCommandLine expects, program name first,
// so the first element of `arguments` is the first word a user would type after it. Only valid
// UTF-8 survives QString::fromUtf8, so a test on other bytes has to build its own argv.
ParsedCommandLine parse(std::vector<const char*> arguments) {
  QStringList list{QStringLiteral("ks740ctl")};
  for (const char* a : arguments) list << QString::fromUtf8(a);
  return parseCommandLine(list);
}

TEST(CommandLine, TakesOptionsBeforeAndAfterTheCommand) {
  const auto defaults = parse({"probe"});
  ASSERT_EQ(defaults.outcome, ParsedCommandLine::Outcome::Run) << defaults.error;
  EXPECT_EQ(defaults.options.port, "COM1");
  EXPECT_EQ(defaults.options.baud, 19200);
  EXPECT_EQ(defaults.options.ecr, 1);
  EXPECT_EQ(defaults.options.onError, OnError::Abort);
  EXPECT_FALSE(defaults.options.range);
  EXPECT_TRUE(defaults.options.tracePath.empty());

  // Both spellings of a value are mixed, "--baud=115200" and "--ecr" "12", with options standing
  // between the plain words. What is left over keeps its order: the first plain word, "read",
  // becomes the command, and "articles" and "a.art" become its arguments.
  const auto full = parse({"--port", "/dev/ttyUSB0", "--baud=115200", "--ecr", "12", "--on-error=skip", "read",
                           "articles", "--trace", "t.txt", "a.art", "-q", "--range", "5:7@100"});
  ASSERT_EQ(full.outcome, ParsedCommandLine::Outcome::Run) << full.error;
  EXPECT_EQ(full.options.port, "/dev/ttyUSB0");
  EXPECT_EQ(full.options.baud, 115200);
  EXPECT_EQ(full.options.ecr, 12);
  EXPECT_EQ(full.options.onError, OnError::Skip);
  EXPECT_EQ(full.options.tracePath, "t.txt");
  EXPECT_TRUE(full.options.quiet);
  EXPECT_EQ(full.options.command, "read");
  EXPECT_EQ(full.options.arguments, (std::vector<std::string>{"articles", "a.art"}));
  // An ASSERT, because the next lines dereference the optional. The three parts of "5:7@100" stay
  // text at this stage, hence the comparison with "5", "7" and "100" as strings.
  ASSERT_TRUE(full.options.range);
  EXPECT_EQ(full.options.range->first, "5");
  EXPECT_EQ(full.options.range->last, "7");
  EXPECT_EQ(full.options.range->deviceFirst, "100");

  // For scan, --baud and --ecr take lists, which land in `speeds` and `registers`. A span is
  // expanded, so "1-3,7" gives 1, 2, 3, 7.
  const auto scan = parse({"scan", "--baud", "9600,115200", "--ecr", "1-3,7", "--first"});
  ASSERT_EQ(scan.outcome, ParsedCommandLine::Outcome::Run) << scan.error;
  EXPECT_EQ(scan.options.speeds, (std::vector<int>{9600, 115200}));
  EXPECT_EQ(scan.options.registers, (std::vector<int>{1, 2, 3, 7}));
  EXPECT_TRUE(scan.options.first);

  // After "--" a file name may begin with a dash.
  const auto dashed = parse({"write", "departments", "--", "-new.otd"});
  ASSERT_EQ(dashed.outcome, ParsedCommandLine::Outcome::Run) << dashed.error;
  EXPECT_EQ(dashed.options.arguments.at(1), "-new.otd");

  // A name in Windows-1251 is not UTF-8; it comes back byte for byte.
  char program[] = "ks740ctl", command[] = "read", table[] = "departments";
  char name[] = "\xe2\xb3\xe4\xe4\xb3\xeb\xe8.otd";
  // The array has no null pointer after its last entry as a real argv has, so the count of 4
  // passed below is the only bound on reading it. The entries are writable arrays because argv is
  // an array of char*, which a string literal cannot initialize.
  char* argv[] = {program, command, table, name};
  // Goes through commandLineArguments instead of parse(): QString::fromUtf8 would put replacement
  // characters in place of these bytes, and the name could not be recovered from them.
  const auto raw = parseCommandLine(commandLineArguments(4, argv));
  ASSERT_EQ(raw.outcome, ParsedCommandLine::Outcome::Run) << raw.error;
  EXPECT_EQ(raw.options.arguments.at(1), name);

  // --ecr LIST for the commands that run register by register.
  const auto several = parse({"--ecr", "5-7,1,3", "--json", "--changed-from", "old.art", "write", "0", "new.art"});
  ASSERT_EQ(several.outcome, ParsedCommandLine::Outcome::Run) << several.error;
  // The list comes back in ascending order whatever order it was typed in: "5-7,1,3" gives 1, 3,
  // 5, 6, 7.
  EXPECT_EQ(several.options.registers, (std::vector<int>{1, 3, 5, 6, 7}));
  // 1 is both the default and the lowest number in the list, so this check alone does not tell
  // which of the two `ecr` holds.
  EXPECT_EQ(several.options.ecr, 1);
  EXPECT_TRUE(several.options.json);
  EXPECT_EQ(several.options.changedFrom, "old.art");
  // A single number leaves `registers` empty and is carried by `ecr`, so outside scan an empty
  // list means one register, not none.
  EXPECT_TRUE(parse({"--ecr", "4", "probe"}).options.registers.empty());

  EXPECT_EQ(parse({"read", "--help"}).outcome, ParsedCommandLine::Outcome::Help);
  EXPECT_EQ(parse({"--version"}).outcome, ParsedCommandLine::Outcome::Version);
  // Every option the parser takes is explained in --help.
  for (const char* option : {"--port", "--baud", "--ecr", "--from-ecr", "--range", "--on-error", "--trace",
                             "--changed-from", "--cut", "--changed ", "--remembered", "-q, --quiet", "--json", "--first"})
    EXPECT_NE(usageText().find(std::string("  ") + option), std::string::npos) << option;
}

TEST(CommandLine, RefusesMalformedArgumentsWithOneLineSayingWhy) {
  struct Case {
    std::vector<const char*> arguments;
    const char* says;
  };
  // Each row holds the arguments and a piece of the expected message. Besides bad values such as
  // "3-1" (a span running backwards) or "1,,3" (an empty element), there are well-formed options
  // given to a command that does not take them, such as "1,3" with read. Where only an option's
  // name is expected, the rest of the wording is left free.
  const Case cases[] = {
      {{}, "no command"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"read", "articles"}, "usage: ks740ctl [options] read TABLE FILE"},
      {{"probe", "extra"}, "usage: ks740ctl [options] probe"},
      {{"--ecr", "0", "probe"}, "--ecr"},
      {{"--ecr", "100", "probe"}, "--ecr"},
      {{"--ecr", "x", "probe"}, "--ecr"},
      {{"--ecr", "1-100", "probe"}, "--ecr"},
      {{"--ecr", "3-1", "probe"}, "--ecr"},
      {{"--ecr", "1,,3", "probe"}, "--ecr"},
      {{"--ecr", "1,3", "read", "0", "f"}, "--ecr LIST applies to probe, write, diff, clear, backup and restore"},
      {{"--ecr", "1,3", "tables"}, "--ecr LIST applies"},
      {{"--changed-from", "old.art", "clear", "0"}, "--changed-from applies to write only"},
      {{"--changed-from", "", "write", "0", "f"}, "--changed-from"},
      {{"--json", "tables"}, "--json does not apply to tables"},
      {{"--from-ecr", "0", "restore", "d"}, "--from-ecr needs the number"},
      {{"--from-ecr", "2", "backup", "d"}, "--from-ecr applies to restore and to write --changed-from"},
      {{"--from-ecr", "2", "write", "0", "f"}, "--from-ecr applies to restore and to write --changed-from"},
      {{"--ecr", "1,3", "--from-ecr", "2", "restore", "d"}, "--from-ecr takes one register's backup"},
      {{"--baud", "fast", "probe"}, "--baud"},
      {{"--baud", "-9600", "probe"}, "--baud"},
      {{"--baud", "9600,", "scan"}, "--baud"},
      {{"--baud", "9600,19200", "probe"}, "--baud LIST applies to scan only"},
      {{"--first", "probe"}, "--first applies to scan only"},
      {{"scan", "extra"}, "usage: ks740ctl [options] scan"},
      {{"--range", "5-7", "read", "0", "f"}, "--range"},
      {{"--range", "5:7@", "read", "0", "f"}, "--range"},
      {{"--range", "5:", "read", "0", "f"}, "--range"},
      {{"--on-error=maybe", "probe"}, "--on-error"},
      {{"--port", "COM0", "probe"}, "COM1 to COM9"},
      {{"--port", "com10", "probe"}, "COM1 to COM9"},
      {{"--port", "", "probe"}, "--port"},
      {{"--trace", "", "probe"}, "--trace"},
      {{"--bogus", "probe"}, "bogus"},
      {{"probe", "--port"}, "port"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse(c.arguments);
    EXPECT_EQ(parsed.outcome, ParsedCommandLine::Outcome::Error) << c.says;
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    // The caller gets the message as one line, so an error with a line break inside fails even
    // when it contains the expected words.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

TEST(TableArgument, NamesPageIndexesAndExtensionsInAnyCase) {
  // Names and extensions match whole and in any letter case, so "article" and ".art" fail. An
  // index has to be exactly one digit from 0 to 7: "00" is refused although its value would be 0,
  // and std::nullopt stands for no such table.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"articles", 0}, {"Operators", 1}, {"payments", 2}, {"departments", 3}, {"header", 4},
      {"register", 5}, {"receipt", 6},   {"service", 7},  {"0", 0},           {"7", 7},
      {"art", 0},      {"OPR", 1},       {"Slu", 7},      {"8", std::nullopt}, {"-1", std::nullopt},
      {"00", std::nullopt}, {"", std::nullopt}, {"article", std::nullopt}, {".art", std::nullopt},
  };
  for (const auto& [argument, page] : cases) EXPECT_EQ(tablePage(argument), page) << argument;
}

TEST(Convert, TableFileToCsvAndBackWithoutARegister) {
  TestFolder folder;
  std::string operators;
  // An operators file has 20 lines, used or not. Only row 3 is filled, its name in Windows-1251
  // and with quotation marks, so that the change of encoding and the CSV quoting are both
  // exercised.
  for (int r = 1; r <= 20; ++r) operators += r == 3 ? "333;\xCE\xEB\xE5\xED\xE0 \"A\";1;\r\n" : ";;;\r\n";
  writeFile(folder / "ops.OPR", operators);
  const CtlResult out = runCtl(folder, {"convert", "ops.OPR", "ops.csv"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  // The CSV starts with a UTF-8 byte order mark and a heading, and gains a row number column. The
  // 19 empty rows are left out, which makes that number the only record of where the row belongs.
  // The marks around A are doubled and the whole field quoted.
  EXPECT_EQ(fileText(folder / "ops.csv"),
            "\xEF\xBB\xBFРяд;Пароль;Имя;Разрешение\r\n3;333;\"Олена \"\"A\"\"\";1\r\n");
  const CtlResult back = runCtl(folder, {"-q", "convert", "ops.csv", "back.opr"});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // The way back places the row by its number, 3, and fills the other 19 lines with ";;;", which
  // is why the result equals the first file byte for byte.
  EXPECT_EQ(fileText(folder / "back.opr"), operators);

  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  writeFile(folder / "bad.csv", "Ряд;Пароль;Имя;Разрешение\r\n3;1;A;1\r\n30;1;B;1\r\n");
  // All 20 rows are present, so the encoding, not the number of lines, is what the refusal has to
  // be about.
  std::string utf8Operators;
  for (int r = 1; r <= 20; ++r) utf8Operators += "1;Олена;1;\r\n";
  writeFile(folder / "utf8.opr", utf8Operators);
  // The first price, 980, has no mark at all and so gives no hint whether "," in "1,250" groups
  // thousands or marks decimals. With nothing to decide by, the file is refused rather than a
  // price guessed.
  writeFile(folder / "prices.csv", "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n1;7;Tea;980;;;;;;;\r\n2;8;Cake;\"1,250\";;;;;;;\r\n");
  // A German sheet's whole prices saved as shown, grouped by points.
  writeFile(folder / "grouped.csv",
            "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n1;7;Tea;1.250;1.000;;;;;;\r\n");
  // Two CSV names are refused for being the same kind even though neither a.csv nor b.csv exists,
  // so that check comes before a file is opened. missing.opr shows the message for a pair of names
  // that is acceptable.
  const Case refused[] = {
      {{"convert", "ops.opr", "copy.opr"}, "one of each"},
      {{"convert", "a.csv", "b.csv"}, "one of each"},
      {{"convert", "ops.csv", "ops.txt"}, "cannot tell the table"},
      {{"convert", "ops.csv", "svc.slu"}, "parameter record"},
      {{"convert", "bad.csv", "bad.opr"}, "bad.csv: line 3, column Ряд: \"30\" is not a row number from 1 to 20"},
      {{"convert", "missing.opr", "m.csv"}, "cannot open missing.opr"},
      {{"convert", "utf8.opr", "utf8.csv"}, "utf8.opr: the file is UTF-8 text, but table files are Windows-1251"},
      {{"convert", "prices.csv", "prices.art"},
       "prices.csv: line 3, column Цена: \"1,250\" could be 1250 or 1.25 (a thousands separator or a decimal "
       "mark); save the prices and quantities without thousands separators"},
      {{"convert", "grouped.csv", "grouped.art"}, "grouped.csv: line 2, column Цена: \"1.250\" could be 1250 or 1.25"},
  };
  for (const Case& c : refused) {
    const CtlResult r = runCtl(folder, c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fileText(folder / "bad.opr").empty()) << "nothing written from a refused file";
}

// An articles table file with `rows` at the top (each its ten fields) and
// the rest of its 10 000 lines empty.
std::string articlesFile(const std::vector<std::string>& rows) {
  std::string file;
  for (const std::string& row : rows) file += row + "\r\n";
  // Counts on from the given rows, so two rows are followed by 9998 empty ones. An empty row is
  // ten semicolons, one closing each field; the given rows need their closing ";" too.
  for (size_t r = rows.size(); r < 10000; ++r) file += ";;;;;;;;;;\r\n";
  return file;
}

// A CSV written from a table file reads back as the register takes the
// table file; what would not is named with its cause.
TEST(Convert, CsvOfATableFileReadsBackAsTheRegisterTakesIt) {
  TestFolder folder;
  // "1,250" is the price 1.25 to the register, beside "12.50" a grouped 1250
  // to a CSV reader.
  writeFile(folder / "prices.art", articlesFile({"7;Tea;1,250;1;1;1;1;1;0;0;", "8;Cake;12.50;2,000;1;1;1;1;0;0;"}));
  const CtlResult out = runCtl(folder, {"convert", "prices.art", "prices.csv"});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.err.find("warning"), std::string::npos) << out.err;
  // The trailing zero is dropped: "1,250" is written as "1,25" and "2,000" as "2,00". With two
  // digits after the mark it can no longer be read as a thousands separator, and the value is
  // unchanged.
  EXPECT_NE(fileText(folder / "prices.csv").find("1;7;Tea;1,25;1;"), std::string::npos) << fileText(folder / "prices.csv");
  EXPECT_NE(fileText(folder / "prices.csv").find("2;8;Cake;12.50;2,00;"), std::string::npos);
  ASSERT_EQ(runCtl(folder, {"-q", "convert", "prices.csv", "back.art"}).exitCode, 0);
  // The round trip keeps the values, not the spelling: the table file that comes back has "1,25"
  // where the first had "1,250".
  EXPECT_EQ(fileText(folder / "back.art"),
            articlesFile({"7;Tea;1,25;1;1;1;1;1;0;0;", "8;Cake;12.50;2,00;1;1;1;1;0;0;"}));

  // The warning names each row's column and cause, and only those.
  writeFile(folder / "odd.art", articlesFile({"7;A\tB;1;1;1;1;1;1;0;0;", "8;Cake;1 250;1;1;1;1;1;0;0;"}));
  const CtlResult odd = runCtl(folder, {"convert", "odd.art", "odd.csv"});
  // Such rows bring a warning, not a failure, so the exit code stays 0 and the CSV is written.
  EXPECT_EQ(odd.exitCode, 0) << odd.err;
  EXPECT_NE(odd.err.find("warning: odd.csv: rows 1 (Название: control character 0x09), 2 (Цена: \"1 250\" reads back "
                         "as \"1250\") (2 in all) would not read back from this CSV as they are; saved all the same"),
            std::string::npos)
      << odd.err;
  EXPECT_EQ(odd.err.find("1E3"), std::string::npos) << odd.err;
}

TEST(Convert, CsvEncodingAndDecimalMarksNamed) {
  TestFolder folder;
  struct Case {
    const char* file;
    // A std::string because the UTF-32 case contains NUL bytes; it is built with its length of 8,
    // since construction from the bare literal would stop at the first NUL.
    std::string bytes;
    const char* says;
  };
  const std::string heading = "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n";
  // In mixed.csv, "12,50" can only have a decimal comma and "85.00" only a decimal point, as two
  // digits do not make a thousands group. The two contradict each other, so neither can settle
  // what "1.250" means.
  const Case cases[] = {
      {"mixed.csv", heading + "1;1;A;12,50;1.250;1;1;1;1;0;0\r\n2;2;B;85.00;1;1;1;1;1;0;0\r\n",
       "mixed.csv: line 2, column Количество: \"1.250\" could be 1250 or 1.25 (a thousands separator or a decimal "
       "mark), and the numbers of the file disagree on which of \".\" and \",\" is the decimal mark"},
      // "." groups in one number and is the decimal mark in the other.
      {"grouped.csv", heading + "1;1;A;1.250.000;1;1;1;1;1;0;0\r\n2;2;B;12.50;1;1;1;1;1;0;0\r\n",
       "grouped.csv: line 2, column Цена: \"1.250.000\" is a number with a thousands separator, but the numbers of "
       "the file disagree on which of \".\" and \",\" is the decimal mark"},
      // The departments' headings, "Номер;Название отдела (22 символа)", in KOI8-R.
      {"koi.csv",
       "\xEE\xCF\xCD\xC5\xD2;\xEE\xC1\xDA\xD7\xC1\xCE\xC9\xC5 \xCF\xD4\xC4\xC5\xCC\xC1 (22 \xD3\xC9\xCD\xD7\xCF\xCC\xC1)\r\n",
       "koi.csv: the file is KOI8-R text, not UTF-8 or Windows-1251"},
      {"u32.csv", std::string("\xFF\xFE\0\0R\0\0\0", 8), "u32.csv: the file is UTF-32 text"},
  };
  for (const Case& c : cases) {
    writeFile(folder / c.file, c.bytes);
    // koi.csv carries the departments' headings, so it is sent to an .otd file and the others to
    // .art; a mismatch of table and columns then cannot be the cause of the refusal. The
    // std::string makes == compare the text, not two pointers.
    const CtlResult r = runCtl(folder, {"convert", c.file, c.file == std::string("koi.csv") ? "out.otd" : "out.art"});
    EXPECT_EQ(r.exitCode, 2) << c.file;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(RecordList, JoinsRunsOfNumbers) {
  EXPECT_EQ(recordListText({}), "");
  EXPECT_EQ(recordListText({5}), "5");
  EXPECT_EQ(recordListText({1, 2, 3}), "1-3");
  // Two neighbours are enough for a run, so 14 and 15 become "14-15", while 3 and 12 stand alone.
  EXPECT_EQ(recordListText({3, 7, 8, 9, 12, 14, 15}), "3, 7-9, 12, 14-15");
}

TEST(ProgressLine, ShowsRateAndTimeLeftOnceARecordIsDone) {
  using std::chrono::duration;
  // With no record done there is no rate, and a time left worked out from it would divide by zero,
  // so only the count is shown.
  EXPECT_EQ(progressLine("read articles", 0, 100, duration<double>(0)), "read articles  0/100");
  // The rate is records done over time elapsed, 50 / 10 s = 5; the 50 still to do then need 10 s.
  EXPECT_EQ(progressLine("read articles", 50, 100, duration<double>(10)), "read articles  50/100  5 rec/s  0:10 left");
  // 7 / 2 s = 3.5 is shown rounded as 4, and a finished job has no time left to show.
  EXPECT_EQ(progressLine("clear header", 7, 7, duration<double>(2)), "clear header  7/7  4 rec/s");
  // At 1 record a second the remaining 9999 take 9999 s = 2 h 46 min 39 s, so hours appear once
  // they are needed.
  EXPECT_EQ(progressLine("write articles", 1, 10000, duration<double>(1)),
            "write articles  1/10000  1 rec/s  2:46:39 left");
}

TEST(LineTraceFile, WritesRunsByDirectionIntoAPrivateFile) {
  TestFolder folder;
  const std::string path = folder / "trace.txt";
  // The old text is longer than the trace written below, so any of it not cut off would show up at
  // the end of the file.
  writeFile(path, "an older, longer trace that must go\n");
  ::chmod(path.c_str(), 0644);
  {
    std::string error;
    auto trace = TraceFile::create(path, error);
    ASSERT_TRUE(trace) << error;
    const uint8_t selection[] = {0xff, 0x11};
    const uint8_t address[] = {0x30};
    const uint8_t reply[] = {0x0a};
    const uint8_t ack[] = {0x06};
    // The size is passed along because these arrays have no terminating NUL.
    auto bytes = [](const uint8_t* data, size_t size) {
      return std::string_view(reinterpret_cast<const char*>(data), size);
    };
    trace->toolSent(bytes(selection, 2));
    trace->toolSent(bytes(address, 1));  // same direction: same run
    trace->registerSent(bytes(reply, 1));
    trace->toolSent(bytes(ack, 1));
  }
  // Read only after the block above has ended the trace's life, so that output held back until
  // closing is counted too. The third byte joins the first line because a new line starts only
  // when the direction changes.
  EXPECT_EQ(fileText(path), "T ff 11 30\nR 0a\nT 06\n");
  struct stat info = {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask leaves out the file type bits. The file already existed with mode 0644, and the mode
  // given when opening applies only to a file being created, so the permissions of an existing one
  // have to be tightened separately.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::string error;
  // A missing parent folder is not created; the call gives back nothing and puts the reason in
  // `error`.
  EXPECT_FALSE(TraceFile::create(folder / "missing/trace.txt", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(TraceFile::create(folder.path(), error)) << "a folder is not a trace file";
}

// KS740_PORTS belongs to the whole process, so a test that sets it would change what later tests
// in the same run see. The fixture puts the variable back after each test.
class PortArgument : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string, since the pointer from getenv may stop being valid once setenv changes
    // the variable.
    if (const char* ports = std::getenv("KS740_PORTS")) saved_ = ports;
  }
  void TearDown() override {
    if (saved_)
      ::setenv("KS740_PORTS", saved_->c_str(), 1);
    else
      ::unsetenv("KS740_PORTS");
  }
  // Empty when the variable was not set, which is different from set to an empty text; TearDown
  // then removes it instead of setting it.
  std::optional<std::string> saved_;
};

// The device is looked up once, here; the link keeps it for every reopen.
TEST_F(PortArgument, ComNumbersComeFromThePortListAndPathsBecomeComOne) {
  ::setenv("KS740_PORTS", "/dev/a:/dev/b:/dev/c", 1);
  auto com = selectPort("com3");
  // Asserted before std::get, which throws if the variant holds the error text instead.
  ASSERT_TRUE(std::holds_alternative<PortSelection>(com));
  EXPECT_EQ(std::get<PortSelection>(com).number, 3);
  // The list is split at ":" and counted from 1, so com3 is its third entry.
  EXPECT_EQ(std::get<PortSelection>(com).device, "/dev/c");

  auto path = selectPort("/dev/ttyUSB7");
  ASSERT_TRUE(std::holds_alternative<PortSelection>(path));
  // A path has no COM number of its own and is given 1, whatever the port list says.
  EXPECT_EQ(std::get<PortSelection>(path).number, 1);
  EXPECT_EQ(std::get<PortSelection>(path).device, "/dev/ttyUSB7");
  // Choosing a path leaves the environment's list as it was; the device travels in the
  // PortSelection alone.
  EXPECT_STREQ(std::getenv("KS740_PORTS"), "/dev/a:/dev/b:/dev/c");

  // A name with ":" (as under /dev/serial/by-path) is a path like any other.
  const std::string byPath = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0";
  auto linked = selectPort(byPath);
  ASSERT_TRUE(std::holds_alternative<PortSelection>(linked));
  // Only the port list is split at ":". Splitting the argument as well would cut this path short
  // at "pci-0000".
  EXPECT_EQ(std::get<PortSelection>(linked).device, byPath);
  EXPECT_TRUE(std::holds_alternative<std::string>(selectPort("")));
}

}  // namespace
}  // namespace ks
