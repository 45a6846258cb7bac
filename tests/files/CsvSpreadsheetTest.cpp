// What spreadsheets do to numbers, codes and encodings, and how the CSV
// reader takes it: a value read only where its reading is certain.

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "codec/RegisterNumber.h"
#include "files/CsvTable.h"
#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

using Kind = CsvProblem::Kind;
// Eleven headings, so ten ";". The row number is column 1 of the CSV but no field of the table, so
// a column is one more than its table field: the price is column 4 and field 3, the quantity
// column 5 and field 4.
const std::string kArticlesHeadings = "Ряд;Код;Название;Цена;Количество;Отдел;Группа;Налог;Тип;КНЛ;Штрих-код\r\n";

// `csv` with every row after the headings given the headings' count of
// fields, ";" added at its end (the fixtures quote no ";").
std::string withAllFields(const std::string& csv) {
  // The text must end each line with CR LF, the headings included. For a last row without it find
  // gives npos, and start = end + 2 would wrap round to 1, so the loop would not end.
  const size_t headingsEnd = csv.find("\r\n");
  const auto separators = std::count(csv.begin(), csv.begin() + std::ptrdiff_t(headingsEnd), ';');
  std::string out = csv.substr(0, headingsEnd + 2);
  for (size_t start = headingsEnd + 2; start < csv.size();) {
    const size_t end = csv.find("\r\n", start);
    // The row "1;7;#NAME?;1" has 3 separators and gets 7 more to reach the articles' 10. A row
    // that already has as many or more stays as it is, since nothing is cut.
    std::string row = csv.substr(start, end - start);
    while (std::count(row.begin(), row.end(), ';') < separators) row += ';';
    out += row + "\r\n";
    start = end + 2;
  }
  return out;
}

struct PriceRow {
  std::string price;
  std::string quantity;
};

// An articles CSV with one row per entry, rows 1, 2, ... (lines 2, 3, ...).
std::string articles(const std::vector<PriceRow>& rows) {
  std::string csv = kArticlesHeadings;
  // Both numbers go between quotes without doubling, so the entries must hold no '"' themselves.
  // The final ";" opens an empty barcode, which brings the row to the 11 fields of the headings.
  for (size_t i = 0; i < rows.size(); ++i)
    csv += std::to_string(i + 1) + ";7;Tea;\"" + rows[i].price + "\";\"" + rows[i].quantity + "\";1;1;1;1;0;\r\n";
  return csv;
}

// One whole file and what the reader should make of it. Line, column and text are compared for a
// refusal, stored and converted for a file that is taken; the other half is not looked at.
struct NumberCase {
  const char* what;
  std::vector<PriceRow> rows;
  std::vector<PriceRow> stored;  // empty when refused
  Kind kind = Kind::None;        // the refusal
  int line = 0;
  int column = 0;
  std::string text;
  // Counts numbers whose text the reader rewrote, not rows: "1,250.00" and "1 000" in one row make
  // 2.
  int converted = 0;
};

// What stands beside a number decides its reading, so a case is a whole file. "1,000" is taken
// beside "12,50", where the comma is seen to be decimal, and refused beside "5" or "1,250.00".
TEST(CsvNumbers, TakenOnlyWhenTheirReadingIsCertain) {
  // The no-break space and the narrow no-break space, which spreadsheets put between thousands in
  // some languages. Both have to group digits just as a plain blank does.
  const std::string nbsp = "\u00A0", narrow = "\u202F";
  // In "1,250.00" the comma can only group, so 1250.00 is stored. A converted number gets a point
  // as its decimal mark ("-1.000,50" becomes "-1000.50"), while "12,50" needs no conversion and
  // keeps its comma. An empty {} for the kind gives the enum's zero value, which has to be
  // Kind::None for those cases to reach the stored texts.
  const NumberCase cases[] = {
      {"decimal comma throughout", {{"12,50", "1,000"}, {"4,5", ""}}, {{"12,50", "1,000"}, {"4,5", ""}}},
      {"decimal point throughout", {{"12.50", "1.250"}}, {{"12.50", "1.250"}}},
      {"an English price list formatted #,##0", {{"980", ""}, {"1,250", "1,000"}}, {}, Kind::GroupedNumber, 3, 4,
       "1,250"},
      {"a quantity 1,000 with nothing to tell", {{"5", "1,000"}}, {}, Kind::GroupedNumber, 2, 5, "1,000"},
      {"grouping and a decimal point", {{"1,250.00", "1 000"}}, {{"1250.00", "1000"}}, {}, 0, 0, "", 2},
      {"1,000 beside 1,250.00: still refused, never converted", {{"1,250.00", "1,000"}}, {}, Kind::GroupedNumber, 2, 5,
       "1,000"},
      {"1,250 beside a decimal point: grouped or a typo, never converted", {{"1,250", "2.5"}}, {}, Kind::GroupedNumber,
       2, 4, "1,250"},
      {"1.250 beside a decimal point is decimal", {{"1.250", "2.5"}}, {{"1.250", "2.5"}}, {}, 0, 0, "", 0},
      {"whole prices grouped by points, nothing else to tell", {{"1.250", "1.000"}, {"2.500", "12"}, {"15", "1"}}, {},
       Kind::GroupedNumber, 2, 4, "1.250"},
      {"quantities 1.000 with nothing to tell: the register's own form", {{"15", "1.000"}, {"2", "2.500"}},
       {{"15", "1.000"}, {"2", "2.500"}}, {}, 0, 0, "", 0},
      {"prices retyped with a decimal comma, quantities left 1.250", {{"12,50", "1.250"}, {"85,00", "2.500"}}, {},
       Kind::GroupedNumber, 2, 5, "1.250"},
      {"millions grouped by commas", {{"1,000,000", ""}}, {{"1000000", ""}}, {}, 0, 0, "", 1},
      {"grouped by blanks", {{"1 250", "1" + nbsp + "000" + nbsp + "000,5"}, {"2" + narrow + "500", ""}},
       {{"1250", "1000000.5"}, {"2500", ""}}, {}, 0, 0, "", 3},
      {"1.250 beside a decimal comma is refused", {{"1.250", "12,50"}}, {}, Kind::GroupedNumber, 2, 4, "1.250"},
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
    // A refused case has no stored rows, so it ends here and the table's contents are not looked
    // at.
    if (c.kind != Kind::None) {
      EXPECT_EQ(problem.line, c.line);
      EXPECT_EQ(problem.column, c.column);
      EXPECT_EQ(problem.text, c.text);
      continue;
    }
    for (size_t i = 0; i < c.stored.size(); ++i) {
      // Table rows count from 1 and `stored` from 0. The table holds Windows-1251 text, so the
      // expected UTF-8 is converted before comparing.
      EXPECT_EQ(table.text(int(i) + 1, 3), cp1251(c.stored[i].price));
      EXPECT_EQ(table.text(int(i) + 1, 4), cp1251(c.stored[i].quantity));
    }
    // Cases that leave out the count expect 0, so a number rewritten without need fails here even
    // if its value is right.
    EXPECT_EQ(summary.convertedNumbers, c.converted);
  }
}

TEST(CsvNumbers, SummaryNamesTheFirstConversion) {
  TableData table;
  CsvReadSummary summary;
  ASSERT_EQ(parseCsv(0, articles({{"5", ""}, {"1,250.50", "2 000"}}), table, &summary).kind, Kind::None);
  EXPECT_EQ(summary.convertedNumbers, 2);
  EXPECT_EQ(summary.firstConverted, "1,250.50");
  EXPECT_EQ(summary.firstConvertedTo, "1250.50");
  EXPECT_EQ(summary.firstConvertedLine, 3);
}

// The table is filled directly, past the reader's checks, so it can hold texts that a CSV could
// not bring in. The check must then name the rows whose texts would be refused or changed on
// reading.
TEST(CsvSaveCheck, NamesTheRowsThatWouldNotComeBack) {
  TableWorkspace ws;
  TableData table = ws.emptyTable(0);
  // Takes table fields 1 to 3 (code, name, price); the check reports them as CSV columns 2 to 4.
  const auto row = [&](int r, const std::string& code, const std::string& name, const std::string& price) {
    table.setText(r, 1, code), table.setText(r, 2, name), table.setText(r, 3, price);
  };
  row(2, "7", "Tea", "12.50");
  row(3, "8", "A\tB", "1");      // a TAB, possible in a table file
  row(5, "9", "A\x98", "1");     // a byte with no character
  row(7, "10", "Cake", "1E3");   // a price the reader takes for exponent notation
  row(9, "", " ", "");           // blanks only, but the row number keeps the row
  row(11, "1.2.2026", "Old", "1");
  row(13, "11", "Jam", "1 250");  // no number to the register, 1250 to the reader
  struct Expected {
    int row;
    int column;
    Kind kind;
    std::string text;
    std::string readAs;
  };
  // In row order, one entry for each damaged row; rows 2 and 9 are missing because they come back.
  // Kind::None in row 13 means that the reader would not refuse the price but take it as another
  // number, which readAs gives. Elsewhere readAs is empty.
  const std::vector<Expected> expected = {{3, 3, Kind::ControlCharacter, "\t", ""},
                                          {5, 3, Kind::NotInCodePage, "\u0098", ""},
                                          {7, 4, Kind::Exponent, "1E3", ""},
                                          {11, 2, Kind::DateInCode, "1.2.2026", ""},
                                          {13, 4, Kind::None, "1 250", "1250"}};
  const std::vector<CsvRowNotReadBack> rows = csvRowsNotReadBack(0, table);
  // Has to stop the test on a difference, since the loop uses one index for both lists.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].row);
    EXPECT_EQ(rows[i].row, expected[i].row);
    EXPECT_EQ(rows[i].column, expected[i].column);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
    EXPECT_EQ(rows[i].text, expected[i].text);
    EXPECT_EQ(rows[i].readAs, expected[i].readAs);
  }
  EXPECT_TRUE(csvRowsNotReadBack(0, ws.emptyTable(0)).empty());
}

// A table file's price "1,250" is 1.25 to the register; its CSV must not say
// 1250 to the reader, whatever numbers stand beside it.
TEST(CsvSaveCheck, NumbersReadBackAsTheRegisterTakesThem) {
  // Paired with each of the 8 quantities, these 9 prices fill 72 rows, so that ambiguous forms
  // such as "1,250" and "2.000" meet in one file.
  const std::vector<std::string> prices = {"1,250", "1.250", "1,255", "-1,250", "0,250", "12,5", "1250", "999,990", ""};
  const std::vector<std::string> quantities = {"2,000", "2.000", "1,255", "1.250", "0.5", "12", "-1,000", ""};
  // Price of one extra row, the hint that could sway the reader: none, a decimal point or a
  // decimal comma. The result must be the same for all three.
  const std::vector<std::string> besides = {"", "12.50", "12,50"};
  TableWorkspace ws;
  for (const std::string& beside : besides) {
    SCOPED_TRACE("beside \"" + beside + "\"");
    TableData table = ws.emptyTable(0);
    int r = 0;
    for (const std::string& price : prices)
      for (const std::string& quantity : quantities) {
        table.setText(++r, 1, "7");
        table.setText(r, 3, price);
        table.setText(r, 4, quantity);
      }
    table.setText(++r, 1, "8");
    table.setText(r, 3, beside);
    TableData read;
    const CsvProblem problem = parseCsv(0, composeCsv(0, table), read);
    // A refusal would leave nothing to compare, so the test stops and shows the text that was
    // refused.
    ASSERT_EQ(problem.kind, Kind::None) << "line " << problem.line << ": " << problem.text;
    // Stops before row `r`, the extra row that holds `beside`.
    for (int row = 1; row < r; ++row)
      for (int f : {3, 4}) {
        SCOPED_TRACE(table.text(row, f) + " in column " + std::to_string(f));
        // Compares the values the register takes, not the texts, because the CSV may write the
        // same number in another form. The rules count from 0 and fields from 1, hence f - 1.
        EXPECT_EQ(registerNumber(gridFieldRules(0)[size_t(f - 1)].kind, read.text(row, f)),
                  registerNumber(gridFieldRules(0)[size_t(f - 1)].kind, table.text(row, f)));
      }
    EXPECT_TRUE(csvRowsNotReadBack(0, table).empty());
  }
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
  // Ends after the row number, so what a case adds starts at column 2, the code. In a +
  // "7;Tea;1E3" the price is therefore column 4.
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
      {"a day and an English month", 0, a + "2-Jan;Tea;1\r\n", Kind::DateInCode, 2, "2-Jan"},
      {"an English month and a day", 0, a + "Jan-02;Tea;1\r\n", Kind::DateInCode, 2, "Jan-02"},
      {"a day, a month and a year", 0, a + "2-Jan-26;Tea;1\r\n", Kind::DateInCode, 2, "2-Jan-26"},
      {"a day and a Russian month after a point", 0, a + "01.фев;Tea;1\r\n", Kind::DateInCode, 2, "01.фев"},
      {"a day and a Russian month", 0, a + "7;Tea;1;1;02-янв\r\n", Kind::DateInCode, 6, "02-янв"},
      {"a day and a Ukrainian month", 0, a + "7;Tea;1;1;1;1-бер\r\n", Kind::DateInCode, 7, "1-бер"},
      {"a code taken for a time", 0, a + "01:02:00;Tea;1\r\n", Kind::DateInCode, 2, "01:02:00"},
      {"a code taken for a time, English", 0, a + "12:30:00 PM;Tea;1\r\n", Kind::DateInCode, 2, "12:30:00 PM"},
      {"a password taken for a time", 1, "Номер;Пароль;Имя;Разрешение\r\n1;1:02;Anna;1\r\n", Kind::DateInCode, 2,
       "1:02"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    TableData table;
    // Rows are filled up first: a short one would be refused for its count of fields, and the
    // damage in it would not be what is reported.
    const CsvProblem problem = parseCsv(c.page, withAllFields(c.csv), table);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.line, 2);
    EXPECT_EQ(problem.column, c.column);
    EXPECT_EQ(problem.text, c.text);
  }
  // Names are texts: a date or "E3" in one is what the shop wrote.
  TableData table;
  // The same forms that are refused in a code or a price must pass in column 3, the name.
  EXPECT_EQ(parseCsv(0, withAllFields(a + "7;01/02/26 1E3;1\r\n"), table).kind, Kind::None);
  EXPECT_EQ(parseCsv(0, withAllFields(a + "7;2-Jan 01:02:00;1\r\n"), table).kind, Kind::None);
}

struct FieldCountCase {
  const char* what;
  std::string csv;
  int fields;  // of the refused row on line 2; 0 when taken
  int headingFields;
};

TEST(CsvFieldCount, EveryRowHasTheFieldsOfTheHeadings) {
  // No heading holds a comma of its own, so there are still 11 fields after the change.
  std::string commas = kArticlesHeadings;
  std::replace(commas.begin(), commas.end(), ';', ',');
  // Cuts off CR LF and puts ";" before a new one, which gives the headings a twelfth, empty field.
  const std::string trailing = kArticlesHeadings.substr(0, kArticlesHeadings.size() - 2) + ";\r\n";
  // In the first case "12,50" falls into two fields, so the row has 12 against 11. Headings that
  // end with a separator allow rows of 12 fields or of the table's own 11.
  const FieldCountCase cases[] = {
      {"a decimal comma unquoted in a file separated by commas", commas + "1,101,Хліб,12,50,2,1,1,1,1,0,\r\n", 12, 11},
      {"a row cut short", commas + "1,101,Хліб,12,50\r\n", 5, 11},
      {"one field too many", kArticlesHeadings + "1;7;Tea;1;1;1;1;1;1;0;0;\r\n", 12, 11},
      {"headings ending with a separator, rows too", trailing + "1;7;Tea;1;1;1;1;1;1;0;0;\r\n", 0, 0},
      {"headings ending with a separator, a row with the table's columns", trailing + "1;7;Tea;1;1;1;1;1;1;0;0\r\n", 0,
       0},
      {"a row one short of the table's columns", kArticlesHeadings + "1;7;Tea;1;1;1;1;1;1;0\r\n", 10, 11},
  };
  for (const FieldCountCase& c : cases) {
    SCOPED_TRACE(c.what);
    TableData table;
    const CsvProblem problem = parseCsv(0, c.csv, table);
    // A row has at least one field, so 0 is free to mean that the file is taken.
    if (c.fields == 0) {
      EXPECT_EQ(problem.kind, Kind::None);
      continue;
    }
    EXPECT_EQ(problem.kind, Kind::FieldCount);
    EXPECT_EQ(problem.line, 2);
    EXPECT_EQ(problem.fields, c.fields);
    EXPECT_EQ(problem.headingFields, c.headingFields);
  }
}

// `utf8` as UTF-16 (little-endian, or big-endian) or UTF-32 without a
// byte-order mark; the fixtures hold no characters beyond U+FFFF.
std::string utf16(const std::string& utf8, bool bigEndian) {
  std::string out;
  for (QChar c : QString::fromStdString(utf8)) {
    const char16_t unit = c.unicode();
    // The first letter of "Ряд" is U+0420: low byte 0x20, high byte 0x04. Little-endian gives 20
    // 04, big-endian 04 20.
    const char low = char(unit & 0xFF), high = char(unit >> 8);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}
std::string utf32(const std::string& utf8) {
  std::string out;
  // Two zero bytes complete each little-endian unit. The braces build the string from a list of
  // characters, so the zeros are kept and do not end it.
  for (QChar c : QString::fromStdString(utf8)) out += std::string{char(c.unicode() & 0xFF), char(c.unicode() >> 8), 0, 0};
  return out;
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
      {"blank cells beyond the last column, as in the headings", 3,
       "Ряд;Название отдела (22 символа);;\r\n1;Молоко; ;\r\n", Kind::None, 0, ""},
      {"UTF-16 with its mark", 3, std::string("\xFF\xFE\x20\x04", 4), Kind::WideEncoding, 1, "UTF-16"},
      {"UTF-16 without a mark", 1, std::string("R\0y\0d\0", 6), Kind::WideEncoding, 1, "UTF-16"},
      {"UTF-16 without a mark, Cyrillic headings", 3, utf16(departments, false), Kind::WideEncoding, 1, "UTF-16"},
      {"big-endian UTF-16 without a mark", 3, utf16(departments, true), Kind::WideEncoding, 1, "UTF-16"},
      {"UTF-32 with its mark", 3, std::string("\xFF\xFE\0\0\x20\x04\0\0", 8), Kind::WideEncoding, 1, "UTF-32"},
      {"UTF-32 without a mark", 3, utf32(departments), Kind::WideEncoding, 1, "UTF-32"},
      {"KOI8-R", 3,
       "\xEE\xCF\xCD\xC5\xD2;\xEE\xC1\xDA\xD7\xC1\xCE\xC9\xC5 \xCF\xD4\xC4\xC5\xCC\xC1 (22 \xD3\xC9\xCD\xD7\xCF\xCC\xC1)\r\n"
       "1;\xED\xCF\xCC\xCF\xCB\xCF\r\n",
       Kind::OtherEncoding, 1, "KOI8-R"},
      {"CP866", 3,
       "\x8D\xAE\xAC\xA5\xE0;\x8D\xA0\xA7\xA2\xA0\xAD\xA8\xA5 \xAE\xE2\xA4\xA5\xAB\xA0 (22 \xE1\xA8\xAC\xA2\xAE\xAB\xA0)\r\n"
       "1;\x8C\xAE\xAB\xAE\xAA\xAE\r\n",
       Kind::OtherEncoding, 1, "CP866"},
      {"a byte-order mark inside a name", 3, departments + "1;A\uFEFFB\r\n", Kind::NotInCodePage, 2, "\uFEFF"},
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
  // A code stands in angle brackets when there is other text around it and bare when it is the
  // whole text. Visible characters stay, even "Ω", which Windows-1251 does not have.
  EXPECT_EQ(unseenAsCodes("A\u0098B"), "A<0x98>B");
  EXPECT_EQ(unseenAsCodes("12.50\u00A0"), "12.50<0xA0>");
  EXPECT_EQ(unseenAsCodes("\x1A"), "0x1A");
  EXPECT_EQ(unseenAsCodes("\uFEFF"), "0xFEFF");
  EXPECT_EQ(unseenAsCodes("Ω Молоко"), "Ω Молоко");
}

}  // namespace
}  // namespace ks
