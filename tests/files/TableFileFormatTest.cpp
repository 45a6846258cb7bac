/*
 * Covers both directions of the table file's line format: composing a record's line, splitting it
 * again by the grid rule or the parameter rule, and checking before a save that the line would
 * give the same texts back. The two splitting rules differ in what they do with a last value that
 * has no separator and with CR bytes. The last test ties them together, since its check depends on
 * how the page's kind is read.
 */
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
  // A separator inside a text is written as it is and would be read back as two fields;
  // checkRecordReadsBack() is what finds such texts.
  EXPECT_EQ(composeLine({"a;b"}, false), "a;b;\r\n") << "no quoting, no escaping";
}

TEST(ComposeLine, RecordLinesOfEveryKind) {
  TableWorkspace ws;
  ws.setText(7, 1, 1, "1");
  ws.setText(5, 1, 10, "10000");
  ws.setText(0, 10000, 10, "4820000000001");
  std::string out;
  // The result is the number of bytes appended: "1", eleven separators and CR LF make 1 + 11 + 2 =
  // 14.
  EXPECT_EQ(appendRecordLine(out, 7, ws.table(7), 1), 14u);
  EXPECT_EQ(out, "1;;;;;;;;;;;\r\n") << "the service line ends with two separators";
  // appendRecordLine() adds to the string, so it has to be emptied between records.
  out.clear();
  appendRecordLine(out, 5, ws.table(5), 1);
  EXPECT_EQ(out, ";;;;;;;;;10000;\r\n");
  out.clear();
  appendRecordLine(out, 0, ws.table(0), 10000);
  EXPECT_EQ(out, ";;;;;;;;;4820000000001;\r\n");
}

// `n` is the number of fields the page wants. When the line has fewer, `fields` holds what was
// found and `complete` is false.
struct GridCase {
  const char* what;
  std::string line;
  int n;
  Fields fields;
  bool complete;
};

TEST(SplitGridLine, FollowsTheReadingRules) {
  // In a closed field, a CR in one of the last two places cuts the text there: "ab\r" gives "ab"
  // and "a\rb" gives "a", but "\rab" stays whole. What follows the last separator is an open field
  // and counts as one even when empty, hence the fourth field of "a;b;c;" when ten are wanted.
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
  // Unlike in a grid line, the text after the last separator is dropped: "1;2;3" gives two values.
  // Too few values are no fault here, and none at all gives an empty list.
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

// The check refuses exactly what the reader would not give back.
TEST(CheckRecordReadsBack, FindsTextsALineCannotCarry) {
  // Composes the line just as appendRecordLine() does for a save, then has that very line checked
  // against the record.
  auto check = [&](int page, const TableData& t, int record) {
    std::string line;
    appendRecordLine(line, page, t, record);
    return checkRecordReadsBack(page, t, record, line);
  };
  struct Case {
    const char* what;
    int field;
    std::string text;
    std::optional<LineFault> fault;
  };
  // The fault names the field that would come back changed, or 0 when the line as a whole is too
  // long. With 195 bytes, three separators and the LF the line has 199 bytes, the most that
  // LineReader gives in one piece; one byte more would split it.
  const Case cases[] = {
      {"separator", 2, "Anna;Maria", LineFault{2}},
      {"CR at the end of a field", 3, "1\r", LineFault{3}},
      {"CR next to the last byte", 2, "Ann\ra", LineFault{2}},
      {"CR two before the last byte", 2, "An\rna", std::nullopt},
      {"LF anywhere", 1, "12\n34567", LineFault{1}},
      {"CR in the middle", 2, "An\r\rna", std::nullopt},
      {"tab and the line's DC1, DC3", 2, "A\tn\x11n\x13" "a", std::nullopt},
      {"NUL", 1, std::string("1\0" "2", 3), std::nullopt},
      {"195 bytes: 198 with separators", 1, std::string(195, 'x'), std::nullopt},
      {"196 bytes: one line too long", 1, std::string(196, 'x'), LineFault{0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableData row(1, 3);
    row.setText(1, c.field, c.text);
    EXPECT_EQ(check(1, row, 1), c.fault);
  }

  TableData parameters(1, 8);
  // On a grid page the CR in the second last place would cut this text.
  parameters.setText(1, 3, " 1\r\r ");
  EXPECT_EQ(check(6, parameters, 1), std::nullopt) << "a parameter value is taken exactly";
  parameters.setText(1, 8, "3;4");
  EXPECT_EQ(check(6, parameters, 1), LineFault{8});
}

}  // namespace
}  // namespace ks
