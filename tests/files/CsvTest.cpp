/*
 * Checks how tables are written as CSV and read back, mostly through real files in a temporary
 * folder. The fixture gives each test its own folder and workspace: a test fills a page, saves or
 * loads it, then looks at the workspace or the bytes on disk. Texts in the workspace are
 * Windows-1251 while the CSV written is UTF-8, so expected values pass through cp1251 where they
 * hold Cyrillic letters. Loading replaces the whole page or, when refused, leaves it untouched,
 * which is why pages are filled with known texts first.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "files/CsvFile.h"
#include "files/TableFileReader.h"
#include "files/TableFileWriter.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

using Kind = CsvProblem::Kind;
// The UTF-8 byte-order mark. composeCsv puts it first, and the reader takes files with or without
// it.
const std::string kBom = "\xEF\xBB\xBF";

// The heading line of the operators page as written.
const std::string kOperatorsHeadings = "Ряд;Пароль;Имя;Разрешение\r\n";

class CsvTest : public testing::Test {
 protected:
  // Every text of the page starts as "old", so that a change shows.
  void fillOld(int page) {
    TableData t = ws.table(page);
    for (int r = 1; r <= t.records(); ++r)
      for (int f = 1; f <= t.fields(); ++f) t.setText(r, f, "old");
    ws.replaceTable(page, t);
  }

  // Writes the bytes to disk first, so that opening and reading the file are tested along with the
  // parsing.
  CsvLoadResult load(const std::string& bytes, int page) {
    return loadCsvFile(folder.write("table.csv", bytes), page, ws);
  }

  test::TempFolder folder;
  TableWorkspace ws;
};

TEST_F(CsvTest, WrittenForSpreadsheets) {
  // Only rows holding something; quotes doubled; ";" (a table file cannot
  // hold it, but a CSV can), leading blanks and quotes make a field quoted.
  ws.setText(1, 2, 1, "111");
  // The inner quotes are doubled and the field gets its own pair, so the line ends in three quotes
  // after "Ас". The third field stays empty, hence the ";" that closes row 2.
  ws.setText(1, 2, 2, cp1251("Іван \"Ас\""));
  ws.setText(1, 5, 2, cp1251("  Олена"));
  ws.setText(1, 5, 3, "a;b");
  const std::string expected = kBom + kOperatorsHeadings + "2;111;\"Іван \"\"Ас\"\"\";\r\n" +
                               "5;;\"  Олена\";\"a;b\"\r\n";
  EXPECT_EQ(composeCsv(1, ws.table(1)), expected);
  // The header page's first column is its row number as well.
  ws.setText(4, 7, 1, cp1251("Дякуємо за покупку!"));
  EXPECT_EQ(composeCsv(4, ws.table(4)),
            kBom + "Ряд;Заголовок/рекламный текст (38 символов)\r\n7;Дякуємо за покупку!\r\n");
}

// Table file -> CSV -> table file gives the same bytes, for every grid table.
TEST_F(CsvTest, TableFileRoundTripIsByteIdentical) {
  // Outside page 0 the index (r * 3 + f) % 7 moves on by 3 with each row, so a column meets all
  // seven words within seven rows.
  const std::string words[] = {cp1251("Кава «Ранок»"), "  12.50", "", cp1251("\"Ґанок\" і Їжак "), "0",
                               "4820000000001", "a,b"};
  for (int page = 0; page < kFirstParameterPage; ++page) {
    SCOPED_TRACE(page);
    TableData t = ws.emptyTable(page);
    // Page 0 fills one row in seven, which also leaves empty rows between the filled ones.
    for (int r = 1; r <= t.records(); r += (page == 0 ? 7 : 1))
      for (int f = 1; f <= t.fields(); ++f) t.setText(r, f, words[(r * 3 + f) % 7]);
    // On page 0 r * 3 % 7 is always 3, so fields 3 and 4 would get words 6 and 0, "a,b" and a
    // name. Those are no numbers and the reader would refuse them, so both columns are set again.
    if (page == 0)
      for (int r = 1; r <= t.records(); r += 7) t.setText(r, 3, "4,5"), t.setText(r, 4, "");
    ws.replaceTable(page, t);
    ASSERT_EQ(saveTableFile(folder / "before", page, ws).status, SaveResult::Status::Ok);

    // A fresh workspace for each step, so a text lost on the way cannot be hidden by what an
    // earlier step left behind.
    TableWorkspace other;
    ASSERT_EQ(loadTableFile(folder / "before", page, other).status, LoadResult::Status::Ok);
    ASSERT_EQ(saveCsvFile(folder / "table.csv", page, other).status, SaveResult::Status::Ok);
    TableWorkspace third;
    const CsvLoadResult loaded = loadCsvFile(folder / "table.csv", page, third);
    ASSERT_EQ(loaded.status, CsvLoadResult::Status::Ok) << int(loaded.problem.kind) << " line " << loaded.problem.line;
    ASSERT_EQ(saveTableFile(folder / "after", page, third).status, SaveResult::Status::Ok);
    EXPECT_EQ(test::readBytes(folder / "after"), test::readBytes(folder / "before"));
  }
}

TEST_F(CsvTest, FilesSavedBySpreadsheetsLoad) {
  fillOld(0);
  const std::string headings = "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код";
  // A Russian-locale spreadsheet: mark, ";", "," decimals, CR LF, rows in
  // any order, an empty row, empty columns beyond the table, a quoted field
  // with a doubled quote.
  const std::string russian = kBom + headings + ";;\r\n" + "12;7;\"Чай \"\"Липа\"\"\";12,50;1,000;1;1;1;0;0;4820000000001;;\r\n" +
                              ";;;;;;;;;;;;\r\n" + "3;8;Кава;4,5;;;;;;;;;\r\n";
  ASSERT_EQ(load(russian, 0).status, CsvLoadResult::Status::Ok);
  // "1,000" is kept as written because "12,50" and "4,5" in the same file show that its comma is
  // decimal.
  EXPECT_EQ(ws.record(0, 12), (std::vector<std::string>{"7", cp1251("Чай \"Липа\""), "12,50", "1,000", "1", "1",
                                                        "1", "0", "0", "4820000000001"}));
  EXPECT_EQ(ws.record(0, 3), (std::vector<std::string>{"8", cp1251("Кава"), "4,5", "", "", "", "", "", "", ""}));
  EXPECT_EQ(ws.record(0, 1), std::vector<std::string>(10, "")) << "rows not listed become empty";

  // Without the mark, "," between fields, "." decimals, LF alone.
  const std::string english = "ряд,пароль,имя,разрешение\n1,111,Anna,1\n2,\"2,2\",\"Bob\",\n";
  fillOld(1);
  // Headings in small letters are accepted. The comma separates fields here, so "2,2" stays one
  // field thanks to its quotes, and the comma at the end of row 2 gives an empty last field.
  ASSERT_EQ(load(english, 1).status, CsvLoadResult::Status::Ok);
  EXPECT_EQ(ws.record(1, 2), (std::vector<std::string>{"2,2", "Bob", ""}));
  // Copied as text: TAB between fields. In Windows-1251, from an older program.
  ASSERT_EQ(load(cp1251("Ряд\tНазвание отдела (22 символа)\r\n4\tВідділ 4\r\n"), 3).status,
            CsvLoadResult::Status::Ok);
  EXPECT_EQ(ws.text(3, 4, 1), cp1251("Відділ 4"));
}

// Column 0 stands for a problem of the whole line or file, such as missing headings or bad quotes.
struct RefusedCase {
  const char* what;
  int page;
  std::string bytes;
  Kind kind;
  int line;
  int column;
  std::string text;
};

TEST_F(CsvTest, RefusedFileSaysWhereAndLeavesTheTable) {
  const std::string h = kBom + kOperatorsHeadings;
  const RefusedCase cases[] = {
      {"departments file on the operators page", 1, kBom + "Ряд;Название отдела (22 символа)\r\n1;A\r\n",
       Kind::NoHeadings, 1, 0, ";"},
      {"no heading line", 1, "1;111;Anna;1\r\n", Kind::NoHeadings, 1, 0, ";"},
      {"empty file", 1, "", Kind::NoHeadings, 1, 0, ""},
      {"row number out of range", 1, h + "21;1;A;1\r\n", Kind::BadRowNumber, 2, 1, "21"},
      {"row number not a number", 1, h + "1;1;A;1\r\nx;1;A;1\r\n", Kind::BadRowNumber, 3, 1, "x"},
      {"row given twice", 1, h + "4;1;A;1\r\n4;2;B;1\r\n", Kind::RepeatedRow, 3, 1, "4"},
      {"field beyond the columns", 1, kBom + "Ряд;Пароль;Имя;Разрешение;\r\n1;1;A;1;extra\r\n", Kind::ExtraField, 2, 5,
       "extra"},
      {"unclosed quote", 1, h + "1;\"1;A;1\r\n2;1;A;1\r\n", Kind::BadQuotes, 2, 0, ""},
      {"text after a closing quote", 1, h + "1;\"1\"x;A;1\r\n", Kind::BadQuotes, 2, 0, ""},
      {"line break in a quoted text", 1, h + "1;1;\"A\r\nB\";1\r\n", Kind::ControlCharacter, 2, 3, "\r"},
      {"semicolon in a quoted text", 1, h + "1;1;\"A;B\";1\r\n", Kind::Semicolon, 2, 3, "A;B"},
      {"character outside the code page", 1, h + "1;1;Ω-Team;1\r\n", Kind::NotInCodePage, 2, 3, "Ω"},
      {"price that is not a number", 0,
       kBom + "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n\r\n5;1;Tea;12 грн;;;;;;;\r\n",
       Kind::NotANumber, 3, 4, "12 грн"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    fillOld(c.page);
    const TableData before = ws.table(c.page);
    const CsvLoadResult result = load(c.bytes, c.page);
    EXPECT_EQ(result.status, CsvLoadResult::Status::Refused);
    EXPECT_EQ(result.problem.kind, c.kind);
    EXPECT_EQ(result.problem.line, c.line);
    EXPECT_EQ(result.problem.column, c.column);
    EXPECT_EQ(result.problem.text, c.text);
    EXPECT_EQ(ws.table(c.page), before);
  }
  EXPECT_EQ(load(h + "4;1;A;1\r\n4;2;B;1\r\n", 1).problem.earlierLine, 2);
}

TEST_F(CsvTest, NamesAndFailures) {
  EXPECT_TRUE(isCsvPath("prices.csv"));
  EXPECT_TRUE(isCsvPath("/a/b/PRICES.CSV"));
  EXPECT_FALSE(isCsvPath("prices.art"));
  // The name must have an extension: "csv" without a point is not enough.
  EXPECT_FALSE(isCsvPath("csv"));
  fillOld(3);
  const TableData before = ws.table(3);
  // A folder in place of a file has to fail in the same way as a missing file, with the system's
  // message.
  for (const auto& path : {folder / "missing.csv", folder.path()}) {
    const CsvLoadResult result = loadCsvFile(path, 3, ws);
    EXPECT_EQ(result.status, CsvLoadResult::Status::CannotOpen);
    EXPECT_FALSE(result.systemError.empty());
  }
  EXPECT_EQ(ws.table(3), before);
  // Saving does not create a missing folder.
  EXPECT_EQ(saveCsvFile(folder / "no-folder" / "x.csv", 3, ws).status, SaveResult::Status::CannotOpen);
  // Columns count from 1 with the row number first, so the price, table field 3, is column 4.
  EXPECT_EQ(csvHeading(0, 4), "Цена");
  EXPECT_EQ(csvHeading(4, 1), "Ряд");
}

}  // namespace
}  // namespace ks
