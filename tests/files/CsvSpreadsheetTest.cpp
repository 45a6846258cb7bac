// What spreadsheets do to numbers, codes and encodings, and how the CSV
// reader takes it: a value read only where its reading is certain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/CsvTable.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

using Kind = CsvProblem::Kind;
const std::string kArticlesHeadings = "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n";

struct PriceRow {
  std::string price;
  std::string quantity;
};

// An articles CSV with one row per entry, rows 1, 2, ... (lines 2, 3, ...).
std::string articles(const std::vector<PriceRow>& rows) {
  std::string csv = kArticlesHeadings;
  for (size_t i = 0; i < rows.size(); ++i)
    csv += std::to_string(i + 1) + ";7;Tea;\"" + rows[i].price + "\";\"" + rows[i].quantity + "\"\r\n";
  return csv;
}

struct NumberCase {
  const char* what;
  std::vector<PriceRow> rows;
  std::vector<PriceRow> stored;  // empty when refused
  Kind kind = Kind::None;        // the refusal
  int line = 0;
  int column = 0;
  std::string text;
  int converted = 0;
};

TEST(CsvNumbers, TakenOnlyWhenTheirReadingIsCertain) {
  const std::string nbsp = "\u00A0", narrow = "\u202F";
  const NumberCase cases[] = {
      {"decimal comma throughout", {{"12,50", "1,000"}, {"4,5", ""}}, {{"12,50", "1,000"}, {"4,5", ""}}},
      {"decimal point throughout", {{"12.50", "1.250"}}, {{"12.50", "1.250"}}},
      {"an English price list formatted #,##0", {{"980", ""}, {"1,250", "1,000"}}, {}, Kind::GroupedNumber, 3, 4,
       "1,250"},
      {"a quantity 1,000 with nothing to tell", {{"5", "1,000"}}, {}, Kind::GroupedNumber, 2, 5, "1,000"},
      {"grouping and a decimal point", {{"1,250.00", "1,000"}}, {{"1250.00", "1000"}}, {}, 0, 0, "", 2},
      {"a decimal point elsewhere tells", {{"1,250", "2.5"}}, {{"1250", "2.5"}}, {}, 0, 0, "", 1},
      {"millions grouped by commas", {{"1,000,000", ""}}, {{"1000000", ""}}, {}, 0, 0, "", 1},
      {"grouped by blanks", {{"1 250", "1" + nbsp + "000" + nbsp + "000,5"}, {"2" + narrow + "500", ""}},
       {{"1250", "1000000.5"}, {"2500", ""}}, {}, 0, 0, "", 3},
      {"a decimal comma elsewhere makes 1.250 grouped", {{"1.250", "12,50"}}, {{"1250", "12.50"}}, {}, 0, 0, "", 1},
      {"grouping by points, decimal comma", {{"-1.000,50", ""}}, {{"-1000.50", ""}}, {}, 0, 0, "", 1},
      {"a leading zero is never a group", {{"0,250", "0,500"}}, {{"0,250", "0,500"}}},
      {"both decimal marks: nothing grouped is taken", {{"12.50", "1,5"}, {"1 250", ""}}, {}, Kind::GroupedNumber, 3,
       4, "1 250"},
      {"both decimal marks: 1.250 is not taken either", {{"12,50", "1.5"}, {"1.250", ""}}, {}, Kind::GroupedNumber, 3,
       4, "1.250"},
      {"groups of other sizes", {{"1,25,0", ""}}, {}, Kind::NotANumber, 2, 4, "1,25,0"},
      {"a blank inside digits", {{"12 50", ""}}, {}, Kind::NotANumber, 2, 4, "12 50"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    TableData table;
    CsvReadSummary summary;
    const CsvProblem problem = parseCsv(0, articles(c.rows), table, &summary);
    EXPECT_EQ(problem.kind, c.kind);
    if (c.kind != Kind::None) {
      EXPECT_EQ(problem.line, c.line);
      EXPECT_EQ(problem.column, c.column);
      EXPECT_EQ(problem.text, c.text);
      continue;
    }
    for (size_t i = 0; i < c.stored.size(); ++i) {
      EXPECT_EQ(table.text(int(i) + 1, 3), cp1251(c.stored[i].price));
      EXPECT_EQ(table.text(int(i) + 1, 4), cp1251(c.stored[i].quantity));
    }
    EXPECT_EQ(summary.convertedNumbers, c.converted);
  }
}

TEST(CsvNumbers, SummaryNamesTheFirstConversion) {
  TableData table;
  CsvReadSummary summary;
  ASSERT_EQ(parseCsv(0, articles({{"5", ""}, {"1,250.50", "2,000"}}), table, &summary).kind, Kind::None);
  EXPECT_EQ(summary.convertedNumbers, 2);
  EXPECT_EQ(summary.firstConverted, "1,250.50");
  EXPECT_EQ(summary.firstConvertedTo, "1250.50");
  EXPECT_EQ(summary.firstConvertedLine, 3);
}

TEST(CsvSaveCheck, NamesTheRowsThatWouldNotComeBack) {
  TableWorkspace ws;
  TableData table = ws.emptyTable(0);
  const auto row = [&](int r, const std::string& code, const std::string& name, const std::string& price) {
    table.setText(r, 1, code), table.setText(r, 2, name), table.setText(r, 3, price);
  };
  row(2, "7", "Tea", "12.50");
  row(3, "8", "A\tB", "1");     // a TAB, possible in a table file
  row(5, "9", "A\x98", "1");    // a byte with no character
  row(7, "10", "Cake", "1E3");  // a price the reader takes for exponent notation
  row(9, "", " ", "");          // blanks only, but the row number keeps the row
  row(11, "1.2.2026", "Old", "1");
  EXPECT_EQ(csvRowsNotReadBack(0, table), (std::vector<int>{3, 5, 7, 11}));
  EXPECT_TRUE(csvRowsNotReadBack(0, ws.emptyTable(0)).empty());
}

struct DamageCase {
  const char* what;
  int page;
  std::string csv;
  Kind kind;
  int column;
  std::string text;
};

TEST(CsvSpreadsheetDamage, RefusedWithWhereAndWhat) {
  const std::string a = kArticlesHeadings + "1;";
  const DamageCase cases[] = {
      {"a formula that could not be computed", 0, a + "7;#NAME?;1\r\n", Kind::SpreadsheetError, 3, "#NAME?"},
      {"LibreOffice's numbered error", 4, "Ряд;Заголовок/рекламный текст (38 символов)\r\n1;Err:509\r\n",
       Kind::SpreadsheetError, 2, "Err:509"},
      {"a Russian spreadsheet's error", 3, "Номер;Название отдела (22 символа)\r\n1;#Н/Д\r\n", Kind::SpreadsheetError, 2,
       "#Н/Д"},
      {"a division by zero in a price", 0, a + "7;Tea;#DIV/0!\r\n", Kind::SpreadsheetError, 4, "#DIV/0!"},
      {"a barcode in exponent notation", 0, a + "7;Tea;1;1;1;1;1;1;1;\"1,23456789012346E+019\"\r\n", Kind::Exponent,
       11, "1,23456789012346E+019"},
      {"a price in exponent notation", 0, a + "7;Tea;1E3\r\n", Kind::Exponent, 4, "1E3"},
      {"a code taken for a date", 0, a + "01/02/26;Tea;1\r\n", Kind::DateInCode, 2, "01/02/26"},
      {"a code taken for an ISO date", 0, a + "2026-01-02;Tea;1\r\n", Kind::DateInCode, 2, "2026-01-02"},
      {"a password taken for a date", 1, "Номер;Пароль;Имя;Разрешение\r\n1;1.2.2026;Anna;1\r\n", Kind::DateInCode, 2,
       "1.2.2026"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    TableData table;
    const CsvProblem problem = parseCsv(c.page, c.csv, table);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.line, 2);
    EXPECT_EQ(problem.column, c.column);
    EXPECT_EQ(problem.text, c.text);
  }
  // Names are texts: a date or "E3" in one is what the shop wrote.
  TableData table;
  EXPECT_EQ(parseCsv(0, a + "7;01/02/26 1E3;1\r\n", table).kind, Kind::None);
}

struct ReadCase {
  const char* what;
  int page;
  std::string bytes;
  Kind kind;
  int line;
  std::string text;
};

TEST(CsvReading, EncodingsHeadingsAndUnseenCharacters) {
  const std::string departments = "Ряд;Название отдела (22 символа)\r\n";
  const ReadCase cases[] = {
      {"the grid's own first heading", 3, "Номер;Название отдела (22 символа)\r\n1;Молоко\r\n", Kind::None, 0, ""},
      {"blank cells beyond the last column", 3, departments + "1;Молоко; ;\r\n", Kind::None, 0, ""},
      {"UTF-16 with its mark", 3, std::string("\xFF\xFE\x20\x04", 4), Kind::Utf16, 1, ""},
      {"UTF-16 without a mark", 1, std::string("R\0y\0d\0", 6), Kind::Utf16, 1, ""},
      {"one invalid byte in a UTF-8 file", 3, departments + "1;Молоко\r\n2;Хл\xFF" "б\r\n", Kind::NotUtf8, 3, ""},
      {"fields separated by commas, headings of another table", 3, "Ряд,Код,Название\r\n1,2,3\r\n", Kind::NoHeadings, 1,
       ","},
      {"fields separated by TABs", 3, "a\tb\r\n", Kind::NoHeadings, 1, "\t"},
      {"a byte with no character", 3, departments + "1;A\u0098B\r\n", Kind::NotInCodePage, 2, "\u0098"},
      {"a control character", 3, departments + "1;A\x1A\r\n", Kind::ControlCharacter, 2, "\x1A"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TableData table;
    const CsvProblem problem = parseCsv(c.page, c.bytes, table);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.line, c.line);
    EXPECT_EQ(problem.text, c.text);
  }
  EXPECT_EQ(unseenAsCodes("A\u0098B"), "A0x98B");
  EXPECT_EQ(unseenAsCodes("\x1A"), "0x1A");
  EXPECT_EQ(unseenAsCodes("Ω Молоко"), "Ω Молоко");
}

}  // namespace
}  // namespace ks
