#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "files/FileBytes.h"
#include "files/TableFileReader.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

using Status = LoadResult::Status;

std::string lines(int count, const std::string& line) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += line;
  return bytes;
}

// The number in each text shows which line of the file a record was read from.
std::string numberedLines(int count, const std::string& suffix = ";\r\n") {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "D" + std::to_string(i) + suffix;
  return bytes;
}

class TableFileReaderTest : public testing::Test {
 protected:
  // Every text of every table starts non-empty, so that a change shows.
  void SetUp() override {
    for (int page = 0; page < kPageCount; ++page) {
      TableData t = ws.table(page);
      for (int r = 1; r <= t.records(); ++r)
        for (int f = 1; f <= t.fields(); ++f) t.setText(r, f, "old");
      ws.replaceTable(page, t);
    }
  }

  LoadResult load(const std::string& bytes, int page) { return loadTableFile(folder.write("table", bytes), page, ws); }

  // A failed load leaves the table exactly as it was.
  void expectUnchanged(int page) {
    // Rebuilds the state that SetUp() left, taking only the page's size from a new workspace. It
    // therefore fits only pages that no earlier load in the same test has changed.
    TableWorkspace fresh;
    TableData old = fresh.table(page);
    for (int r = 1; r <= old.records(); ++r)
      for (int f = 1; f <= old.fields(); ++f) old.setText(r, f, "old");
    EXPECT_EQ(ws.table(page), old);
  }

  test::TempFolder folder;
  TableWorkspace ws;
};

// `record` counts from 1 and is the one that could not be read. `firstChar` is the first character
// of a badly formed line, in Windows-1251; it is empty when the file is cut short or the line
// starts with a separator.
struct FailureCase {
  const char* what;
  int page;
  std::string bytes;
  Status status;
  int record;
  std::string firstChar;
};

TEST_F(TableFileReaderTest, FailedLoadReportsWhereAndChangesNothing) {
  std::string longLineFirst = std::string(199, 'x') + "\n" + numberedLines(19);
  const FailureCase cases[] = {
      {"departments file of 19 lines", 3, numberedLines(19), Status::CutShort, 20, ""},
      {"empty line in the middle", 3, numberedLines(5) + "\r\n" + numberedLines(14), Status::CutShort, 6, ""},
      {"a line of 199 bytes leaves an empty line", 3, longLineFirst, Status::CutShort, 2, ""},
      {"register parameters file on the departments page", 3, "1;0;1;20;0;0;0;0;3;0;\r\n", Status::ExtraFields, 1, ""},
      {"articles file on the departments page", 3, lines(20, "7;Tea;1.50;2.000;1;1;1;0;0;0;\r\n"), Status::ExtraFields,
       1, ""},
      {"articles file on the operators page", 1, lines(10000, "1;Op1;0.00;0.000;1;1;1;1;0;0;\r\n"),
       Status::ExtraFields, 1, ""},
      {"a \";\" in a department's name", 3, numberedLines(4) + "Fish;Meat;\r\n" + numberedLines(15),
       Status::ExtraFields, 5, ""},
      {"a text after the last field's separator", 1, lines(19, "1;A;1;\r\n") + "1;A;1;x\r\n", Status::ExtraFields,
       20, ""},
      {"a line after the last record", 3, numberedLines(21), Status::ExtraLines, 21, ""},
      {"a record after empty lines past the table", 3, numberedLines(20) + "\r\n\n" + "D21;\r\n",
       Status::ExtraLines, 23, ""},
      {"register parameters with an eleventh value", 5, "1;0;1;50;0;0;0;0;3;0;7;\r\n", Status::ExtraFields, 1, ""},
      {"receipt parameters with a second line", 6, "1;1;1;1;1;1;1;1;\r\n1;1;1;1;1;1;1;1;\r\n",
       Status::ExtraLines, 2, ""},
      {"service parameters with a text in the eleventh field", 7, "0;0;0;0;0;0;0;0;0;0;x;\r\n", Status::ExtraFields, 1,
       ""},
      {"register parameters with the service page's empty eleventh field", 5, "0;0;0;0;0;0;0;0;0;0;;\r\n",
       Status::ExtraFields, 1, ""},
      {"empty file, grid", 0, "", Status::CutShort, 1, ""},
      {"empty file, parameters", 5, "", Status::CutShort, 1, ""},
      {"parameter file starting with an empty line", 6, "\r\n1;2;3;\r\n", Status::CutShort, 1, ""},
      {"operators file on the articles page", 0, lines(20, "1111;Anna;1;\r\n"), Status::BadFormat, 1, "1"},
      {"too few fields in record 3", 1, lines(2, "1;A;1;\r\n") + "2;B\r\n" + lines(17, "1;A;1;\r\n"),
       Status::BadFormat, 3, "2"},
      {"line starting with a separator", 1, ";B\r\n", Status::BadFormat, 1, ""},
      {"line starting with a letter", 1, cp1251("Ярина\r\n"), Status::BadFormat, 1, cp1251("Я")},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadResult result = load(c.bytes, c.page);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.record, c.record);
    EXPECT_EQ(result.firstChar, c.firstChar);
    expectUnchanged(c.page);
  }
  for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(ws.loadedFileLabel(page), "   ");
}

TEST_F(TableFileReaderTest, FileThatCannotBeOpened) {
  // A pipe without a writer would block the open for ever.
  const auto pipe = folder / "pipe.otd";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The three differ in kind but must all end in CannotOpen with a message from the system and an
  // untouched table.
  for (const auto& path : {folder / "missing.otd", folder.path(), pipe}) {
    SCOPED_TRACE(path);
    const LoadResult result = loadTableFile(path, 3, ws);
    EXPECT_EQ(result.status, Status::CannotOpen);
    EXPECT_FALSE(result.systemError.empty());
    expectUnchanged(3);
  }
}

TEST_F(TableFileReaderTest, CompleteGridLoadReplacesEveryField) {
  // LF alone and CR LF mixed, a missing last separator, empty fields, and
  // empty lines after the table, and a DOS editor's end-of-file mark (0x1A)
  // after them: all read as the rules say.
  std::string bytes = cp1251("1;Анна;1;\n2;Борис;0\r\n;;;\r\n");
  for (int i = 4; i <= 20; ++i) bytes += std::to_string(i) + ";N;;\r\n";
  bytes += "\r\n\n\r\n\x1A";
  std::vector<int> progress;
  const LoadResult result =
      loadTableFile(folder.write("operators.opr", bytes), 1, ws, [&](int r) { progress.push_back(r); });
  ASSERT_EQ(result.status, Status::Ok);
  EXPECT_EQ(ws.record(1, 1), (std::vector<std::string>{"1", cp1251("Анна"), "1"}));
  EXPECT_EQ(ws.record(1, 2), (std::vector<std::string>{"2", cp1251("Борис"), "0"}));
  EXPECT_EQ(ws.record(1, 3), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(ws.record(1, 20), (std::vector<std::string>{"20", "N", ""}));
  EXPECT_EQ(progress.size(), 20u);
  EXPECT_EQ(progress.back(), 20);
  EXPECT_EQ(ws.loadedFileLabel(1), "   ") << "the window sets the label, not the reader";
}

TEST_F(TableFileReaderTest, LineOfMoreThan198BytesIsReadAsTwoRecords) {
  const std::string name(249, 'n');
  // The long name takes up records 1 and 2 with 199 and 50 bytes, so 18 more lines complete the 20
  // records and "D1" lands in record 3.
  const LoadResult result = load(name + "\n" + numberedLines(18), 3);
  ASSERT_EQ(result.status, Status::Ok);
  EXPECT_EQ(ws.text(3, 1, 1), name.substr(0, 199));
  EXPECT_EQ(ws.text(3, 2, 1), name.substr(199));
  EXPECT_EQ(ws.text(3, 3, 1), "D1");
}

TEST_F(TableFileReaderTest, ParameterLineSetsTheBoxesItHasValuesFor) {
  // A receipt parameters line on the register parameters page: eight values.
  ASSERT_EQ(load("1;2;3;4;5;6;7;8;\r\n", 5).status, Status::Ok);
  EXPECT_EQ(ws.record(5, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "old", "old"}));
  // A tenth value without separator is not taken; no message.
  ASSERT_EQ(load("a;b;c;d;e;f;g;h;i;j\r\n", 5).status, Status::Ok);
  EXPECT_EQ(ws.text(5, 1, 9), "i");
  EXPECT_EQ(ws.text(5, 1, 10), "old");
  // The service line's empty eleventh field, as the tool writes it, or none;
  // empty lines may follow.
  ASSERT_EQ(load("0;0;0;0;0;0;0;0;0;0;;\r\n\r\n", 7).status, Status::Ok);
  EXPECT_EQ(ws.record(7, 1), std::vector<std::string>(10, "0"));
  ASSERT_EQ(load("1;1;1;1;1;1;1;1;1;1;", 7).status, Status::Ok);
  EXPECT_EQ(ws.record(7, 1), std::vector<std::string>(10, "1"));
}

TEST_F(TableFileReaderTest, CyrillicPathAndNulBytes) {
  const std::string name = std::string("Відділ\0 1", 9);
  const auto path = folder.write("Таблиці касові/відділи.otd", lines(20, name + ";\r\n"));
  ASSERT_EQ(loadTableFile(path, 3, ws).status, Status::Ok);
  EXPECT_EQ(ws.text(3, 20, 1), name);
}

TEST_F(TableFileReaderTest, TextInAnotherEncodingIsRefused) {
  struct Case {
    const char* what;
    int page;
    std::string bytes;
    Status status;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"departments in UTF-8", 3, lines(20, "Молоко 1;\r\n"), Status::WrongEncoding, TextEncoding::Utf8},
      {"UTF-8 with a byte-order mark", 1, "\xEF\xBB\xBF" + lines(20, "1;Анна;1;\r\n"), Status::WrongEncoding,
       TextEncoding::Utf8},
      {"UTF-16", 3, std::string("M\0o\0;\0\r\0\n\0", 10), Status::WrongEncoding, TextEncoding::Utf16},
      // Windows-1251 Cyrillic is not UTF-8; a short text that could be either is taken as it is.
      {"departments in Windows-1251", 3, lines(20, cp1251("Молоко 1;\r\n")), Status::Ok, TextEncoding::Cp1251},
      {"two letters that are UTF-8 as well", 3, lines(19, "D;\r\n") + cp1251("Рё;\r\n"), Status::Ok,
       TextEncoding::Cp1251},
      {"plain ASCII", 3, lines(20, "Milk;\r\n"), Status::Ok, TextEncoding::Cp1251},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadResult result = load(c.bytes, c.page);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.encoding, c.encoding);
    if (c.status != Status::Ok) expectUnchanged(c.page);
  }
}

TEST_F(TableFileReaderTest, FileLargerThanAnyTableIsRefusedBySize) {
  const LoadResult result = load(std::string(kLargestTableFile + 1, ';'), 3);
  EXPECT_EQ(result.status, Status::TooLarge);
  expectUnchanged(3);
}

TEST_F(TableFileReaderTest, HugeOrBinaryFilesEndInAnOrderlyWay) {
  const std::string tenMegabytes(10 * 1024 * 1024, 'q');
  // Read 199 bytes at a time: the departments take 20 pieces and find a 21st,
  // the articles find no separator in their first piece, the parameters none
  // at all before a second piece.
  const LoadResult departments = load(tenMegabytes, 3);
  EXPECT_EQ(departments.status, Status::ExtraLines);
  EXPECT_EQ(departments.record, 21);
  expectUnchanged(3);
  EXPECT_EQ(load(tenMegabytes, 0).status, Status::BadFormat);
  expectUnchanged(0);
  EXPECT_EQ(load(tenMegabytes, 6).status, Status::ExtraLines);
  expectUnchanged(6);

  std::mt19937 random(740);
  std::string binary(256 * 1024, '\0');
  for (char& c : binary) c = char(random());
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    const LoadResult result = load(binary, page);
    if (result.status != Status::Ok) expectUnchanged(page);
  }
}

}  // namespace
}  // namespace ks
