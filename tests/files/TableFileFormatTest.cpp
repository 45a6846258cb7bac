#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/TableFileFormat.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

using Fields = std::vector<std::string>;

TEST(ComposeLine, EveryFieldClosedThenCrLf) {
  EXPECT_EQ(composeLine({"a", "", cp1251("Анна")}, false), cp1251("a;;Анна;\r\n"));
  EXPECT_EQ(composeLine(Fields(3), false), ";;;\r\n");
  EXPECT_EQ(composeLine(Fields(10, "0"), true), "0;0;0;0;0;0;0;0;0;0;;\r\n");
  EXPECT_EQ(composeLine({"a;b"}, false), "a;b;\r\n") << "no quoting, no escaping";
}

TEST(ComposeLine, RecordLinesOfEveryKind) {
  TableWorkspace ws;
  ws.setText(7, 1, 1, "1");
  ws.setText(5, 1, 10, "10000");
  ws.setText(0, 10000, 10, "4820000000001");
  std::string out;
  EXPECT_EQ(appendRecordLine(out, 7, ws.table(7), 1), 14u);
  EXPECT_EQ(out, "1;;;;;;;;;;;\r\n") << "the service line ends with two separators";
  out.clear();
  appendRecordLine(out, 5, ws.table(5), 1);
  EXPECT_EQ(out, ";;;;;;;;;10000;\r\n");
  out.clear();
  appendRecordLine(out, 0, ws.table(0), 10000);
  EXPECT_EQ(out, ";;;;;;;;;4820000000001;\r\n");
}

struct GridCase {
  const char* what;
  std::string line;
  int n;
  Fields fields;
  bool complete;
};

TEST(SplitGridLine, FollowsTheReadingRules) {
  const GridCase cases[] = {
      {"closed fields", "a;b;c;\n", 3, {"a", "b", "c"}, true},
      {"last separator missing", "a;b;c\n", 3, {"a", "b", "c"}, true},
      {"too few fields", "a;b\n", 3, {"a", "b"}, false},
      {"operators line on the articles page", "a;b;c;\n", 10, {"a", "b", "c", ""}, false},
      {"line without separator", cp1251("Відділ 1\n"), 1, {cp1251("Відділ 1")}, true},
      {"further fields ignored", "a;b;c;d;e;\n", 3, {"a", "b", "c"}, true},
      {"empty fields", ";;;\n", 3, {"", "", ""}, true},
      {"up to two line ends go from an open field", "x\r\r\r", 1, {"x\r"}, true},
      {"CR in the last place of a closed field", "ab\r;c;\n", 2, {"ab", "c"}, true},
      {"CR in the second last place cuts there", "a\rb;c;\n", 2, {"a", "c"}, true},
      {"CR further in stays", "\rab;c;\n", 2, {"\rab", "c"}, true},
      {"blanks kept", " a ; b \n", 2, {" a ", " b "}, true},
      {"nothing", "", 2, {""}, false},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    const GridLineSplit split = splitGridLine(c.line, c.n);
    EXPECT_EQ(split.fields, c.fields);
    EXPECT_EQ(split.complete, c.complete);
  }
}

struct ParameterCase {
  const char* what;
  std::string line;
  int n;
  Fields values;
};

TEST(SplitParameterLine, TakesOnlyValuesClosedBySeparators) {
  const Fields ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  const ParameterCase cases[] = {
      {"three values", "1;2;3;\n", 10, {"1", "2", "3"}},
      {"a value without separator is not taken", "1;2;3\n", 10, {"1", "2"}},
      {"register line whose tenth value is open", "1;2;3;4;5;6;7;8;9;10\n", 10, Fields(ten.begin(), ten.end() - 1)},
      {"service line with one closing separator", "1;2;3;4;5;6;7;8;9;10;\n", 10, ten},
      {"service line with two", "1;2;3;4;5;6;7;8;9;10;;\n", 10, ten},
      {"values taken exactly", " 1 ;\t;;\n", 3, {" 1 ", "\t", ""}},
      {"no separator", "garbage\n", 8, {}},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(splitParameterLine(c.line, c.n), c.values);
  }
}

TEST(CheckRecordReadsBack, FindsTextsALineCannotCarry) {
  TableData table(3, 3);
  table.setText(1, 2, "Anna;Maria");
  table.setText(2, 3, "1\r");
  table.setText(3, 1, std::string(195, 'x'));  // 195 + 3 separators = 198: still one line
  auto check = [&](int record) {
    std::string line;
    appendRecordLine(line, 1, table, record);
    return checkRecordReadsBack(table, record, line);
  };
  EXPECT_EQ(check(1), LineFault{2});
  EXPECT_EQ(check(2), LineFault{3});
  EXPECT_EQ(check(3), std::nullopt);
  table.setText(3, 1, std::string(196, 'x'));
  EXPECT_EQ(check(3), LineFault{0});
}

}  // namespace
}  // namespace ks
