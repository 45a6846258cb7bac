/*
 * Pins how cell and box texts become the record text sent to the register, and which texts are
 * refused before anything goes out. Grid cells are cut, rounded or given a default by the rule of
 * their column, while parameter boxes are trimmed at both ends; each value is then closed with
 * ";". A text that cannot be sent gives an error naming its kind, its column counted from 1 and
 * the offending byte. The finished text is checked once more against the device table's field
 * count and against the lengths of a write request and a read reply.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "codec/DefaultRecords.h"
#include "codec/RecordEncoding.h"
#include "workspace/Catalogue.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

using Kind = EncodeError::Kind;
using Cells = std::vector<std::string>;

struct GridCase {
  const char* what;
  int page;
  Cells cells;
  std::string expected;
};

TEST(GridRecordText, AppliesEachFieldRule) {
  // The texts are converted to Windows-1251 first, where a letter is one byte, so substr cuts
  // between letters. In UTF-8 the same cut would count two bytes for a Cyrillic letter.
  const std::string name30 = cp1251("Кава мелена Арабіка 250 г пак.");
  const std::string line40 = cp1251("Дякуємо за покупку! Приходьте ще, будь л");
  const std::string line38 = line40.substr(0, 38);
  // Empty cells are not all sent empty: an article's price becomes 0.00, its quantity 0.000 and
  // its last field 0, and the four payment flags become 0. A lone blank is no empty cell: as a
  // payment flag or in the last article field it is sent as it stands. Cutting works on bytes from
  // the left, so the payment flag "10" becomes "1" and a barcode of 15 digits keeps its first 13.
  const GridCase cases[] = {
      {"empty article", 0, Cells(10), ";;0.00;0.000;;;;;;0;"},
      {"full article", 0, {"123", cp1251("Кава"), "4.5", "", "1", "2", "1", "0", "0", "4820000000001"},
       cp1251("123;Кава;4.50;0.000;1;2;1;0;0;4820000000001;")},
      {"the clear's first article", 0, {"1", cp1251("Товар1"), "0.00", "0.000", "1", "1", "1", "1", "0", "0"},
       cp1251("1;Товар1;0.00;0.000;1;1;1;1;0;0;")},
      {"name and barcode cut, price rounded, comma", 0,
       {"7", name30, "0.125", "12,5", "", "", "", "", "", "482000000000123"},
       "7;" + name30.substr(0, 22) + ";0.13;12.500;;;;;;4820000000001;"},
      {"fields sent whole keep their blanks", 0, {" 5 ", "", " 2 ", "3", " ", "", "", "", "", " "},
       " 5 ;;2.00;3.000; ;;;;; ;"},
      {"operator name cut to 8, permission to 10", 1, {"1234", cp1251("Бухгалтер1"), cp1251("Разрешение1")},
       cp1251("1234;Бухгалте;Разрешение;")},
      {"empty payment type", 2, Cells(5), "0;0;;0;0;"},
      {"payment flags cut to one character", 2, {"10", "1", cp1251("Готівка"), "0", " "}, cp1251("1;1;Готівка;0; ;")},
      {"department", 3, {cp1251("Відділ 1")}, cp1251("Відділ 1;")},
      {"header line of 40", 4, {line40}, line38 + ";"},
      {"header line of exactly 38", 4, {line38}, line38 + ";"},
      {"centred line", 4, {cp1251("      Дякуємо за покупку!")}, cp1251("      Дякуємо за покупку!;")},
      {"empty line", 4, {""}, ";"},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EncodedRecord record = gridRecordText(c.page, c.cells);
    EXPECT_TRUE(record.ok());
    EXPECT_EQ(record.text, c.expected);
  }
}

struct GridErrorCase {
  const char* what;
  int page;
  Cells cells;
  EncodeError error;
};

TEST(GridRecordText, ReportsTheCellThatCannotBeSent) {
  // Leaves the other nine cells empty, which is valid for an article, so an error can only come
  // from the cell under test. Columns count from 1, vector indexes from 0.
  auto article = [](int column, std::string text) {
    Cells cells(10);
    cells[size_t(column - 1)] = std::move(text);
    return cells;
  };
  // Some literals are split in two because an escape takes in the digits after it: "\x13" followed
  // directly by "Ba" would be read as one longer hex number, and "\0" followed by 3 as the single
  // byte 3. The text holding a NUL is built with its length, 4, or it would end after "12".
  const GridErrorCase cases[] = {
      {"letters as price", 0, article(3, "abc"), {Kind::NotANumber, 3}},
      {"lone blank as quantity", 0, article(4, " "), {Kind::NotANumber, 4}},
      {"two separators in a price", 0, article(3, "1.2.3"), {Kind::NotANumber, 3}},
      {"separator in a code", 0, article(1, "12;3"), {Kind::UnsendableCharacter, 1, ';'}},
      {"separator within the sent part of a name", 0, article(2, "Tea; green"), {Kind::UnsendableCharacter, 2, ';'}},
      {"NUL in a code", 0, article(1, std::string("12\0" "3", 4)), {Kind::UnsendableCharacter, 1, 0x00}},
      {"LF in a header line", 4, {"Shop\nNo 5"}, {Kind::UnsendableCharacter, 1, '\n'}},
      {"CR as payment flag", 2, {"\r", "", "", "", ""}, {Kind::UnsendableCharacter, 1, '\r'}},
      {"tab in a name", 0, article(2, "Tea\tgreen"), {Kind::UnsendableCharacter, 2, '\t'}},
      {"the line's DC1 in a code", 0, article(1, "12\x11"), {Kind::UnsendableCharacter, 1, 0x11}},
      {"the line's DC3 in a department", 3, {"\x13" "Bakery"}, {Kind::UnsendableCharacter, 1, 0x13}},
      {"DEL in a password", 1, {"1\x7f", "", ""}, {Kind::UnsendableCharacter, 1, 0x7F}},
      {"0x98, no Windows-1251 character", 0, article(9, "\x98"), {Kind::UnsendableCharacter, 9, 0x98}},
      {"first bad column named", 0, [] { Cells c(10); c[4] = "\t"; c[6] = ";"; return c; }(),
       {Kind::UnsendableCharacter, 5, '\t'}},
  };
  for (const GridErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EncodedRecord record = gridRecordText(c.page, c.cells);
    // Has to stop the test here: the next line dereferences the error, which is empty when the
    // record is ok.
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(*record.error, c.error);
    EXPECT_EQ(record.text, "") << "nothing half-built is left to send";
  }
}

// The cut comes before the search for unsendable bytes. The first 22 bytes of the department end
// at "bakery g", ahead of the ";", and the tab is the ninth byte of a name cut to 8, so both
// records pass.
TEST(GridRecordText, BytesBeyondTheWidthAreNeverSent) {
  EncodedRecord record = gridRecordText(3, {"Department of bakery goods; 2nd floor"});
  ASSERT_TRUE(record.ok());
  EXPECT_EQ(record.text, "Department of bakery g;");
  record = gridRecordText(1, {"1", "Cashier1\t", ""});
  ASSERT_TRUE(record.ok());
  EXPECT_EQ(record.text, "1;Cashier1;;");
}

// A wrong page or a wrong number of cells is a mistake of the caller, not of the operator's input,
// and so is thrown rather than returned as an EncodeError.
TEST(GridRecordText, WrongCallsThrow) {
  EXPECT_THROW(gridRecordText(1, Cells(2)), std::invalid_argument);
  EXPECT_THROW(gridRecordText(5, Cells(10)), std::out_of_range);
  EXPECT_THROW(parameterRecordText(4, Cells(1)), std::out_of_range);
  EXPECT_THROW(parameterRecordText(6, Cells(10)), std::invalid_argument);
}

struct ParameterCase {
  const char* what;
  int page;
  Cells texts;
  std::string expected;
};

TEST(ParameterRecordText, TrimsBlanksAndControlsAtBothEnds) {
  // Only the ends are trimmed: "1 2" keeps its blank, and a lone blank becomes an empty value.
  // Page 7 takes ten texts but sends eleven fields, so its record ends with one more ";" than
  // there are boxes.
  const ParameterCase cases[] = {
      {"receipt parameters", 6, {"1", " 3 ", "", "0", "2", "", "1", "0"}, "1;3;;0;2;;1;0;"},
      {"service parameters all 0", 7, Cells(10, "0"), "0;0;0;0;0;0;0;0;0;0;;"},
      {"service parameters all empty", 7, Cells(10), ";;;;;;;;;;;"},
      {"controls and inner blanks", 5, {"\t7\r\n", "1 2", " ", "\x1F" "3", "", "", "", "", "", "10000"},
       "7;1 2;;3;;;;;;10000;"},
      // Letters are bytes above 0x7F: a signed comparison would take them for
      // control characters and cut them away.
      {"letters at the ends stay", 5, {cp1251("Я"), cp1251(" ї "), "", "", "", "", "", "", "", ""},
       cp1251("Я;ї;;;;;;;;;")},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parameterRecordText(c.page, c.texts), c.expected);
    // The checked form must give the same text as the plain one wherever it finds no error.
    const EncodedRecord checked = parameterRecord(c.page, c.texts);
    EXPECT_TRUE(checked.ok());
    EXPECT_EQ(checked.text, c.expected);
  }
}

TEST(ParameterRecord, ReportsTheBoxThatCannotBeSent) {
  Cells texts(8, "0");
  texts[2] = "1;2";
  EXPECT_EQ(parameterRecord(6, texts).error, (EncodeError{Kind::UnsendableCharacter, 3, ';'}));
  // Box 3 is made valid again, so that the errors below can only come from box 8.
  texts[2] = "1";
  texts[7] = "5\n6";
  EXPECT_EQ(parameterRecord(6, texts).error, (EncodeError{Kind::UnsendableCharacter, 8, '\n'}));
  texts[7] = "5\x13" "6";
  EXPECT_EQ(parameterRecord(6, texts).error, (EncodeError{Kind::UnsendableCharacter, 8, 0x13}));
  // Trimming runs before the check, so the same "\n" that is refused between 5 and 6 disappears
  // here.
  texts[7] = "\t5\n";
  EXPECT_TRUE(parameterRecord(6, texts).ok()) << "a line end at an end is trimmed, not refused";
}

struct LengthCase {
  const char* what;
  int table;
  int record;
  std::string text;
  std::optional<EncodeError> error;
};

// A record must go out in one write request and come back in one read reply
// of 99 bytes with its header fields "<table>;<record>;" in front.
TEST(CheckWriteRequestFits, RecordMustFitTheWriteAndTheReadBack) {
  // These lengths set the limits below. The header "0;10000;" takes 8 of the reply's 99 bytes and
  // leaves 91 for the record, while "0;1;" takes 4 and leaves 95.
  EXPECT_EQ(writeRequestPrefix(0, 10000), "W0;10000;");
  EXPECT_EQ(readReplyHeader(0, 10000), "0;10000;");
  const std::string emptyArticle = ";;0.00;0.000;;;;;;0;";
  // Lengthens the first field with sevens and keeps the ten fields, so only the length can be at
  // fault and column 1 is the longest. `size` must be at least the 20 bytes of the empty article,
  // or the unsigned subtraction wraps round.
  auto articleOfSize = [&](size_t size) { return std::string(size - emptyArticle.size(), '7') + emptyArticle; };
  // A text too long for both the request and the reply is reported as too long for the request.
  // For table 42 the header "42;1;" and 96 bytes of text make 101, over the 99 even though the
  // table is unknown.
  const LengthCase cases[] = {
      {"last record, read back whole", 0, 10000, articleOfSize(91), std::nullopt},
      {"last record, one byte too many to read back", 0, 10000, articleOfSize(92), {{Kind::TooLongForReadBack, 1}}},
      {"first record, read back whole", 0, 1, articleOfSize(95), std::nullopt},
      {"first record, one byte too many", 0, 1, articleOfSize(96), {{Kind::TooLongForReadBack, 1}}},
      {"once accepted: fits a write, never reads back", 0, 1, articleOfSize(187), {{Kind::TooLongForReadBack, 1}}},
      {"beyond a write request", 0, 10000, articleOfSize(188), {{Kind::TooLongForRequest, 1}}},
      {"far beyond", 0, 1, articleOfSize(100000), {{Kind::TooLongForRequest, 1}}},
      {"the longest field is named", 0, 1, "1;" + std::string(22, 'N') + ";0.00;0.000;1;1;1;" + std::string(60, '9') + ";0;0;",
       {{Kind::TooLongForReadBack, 8}}},
      {"a table outside the catalogue", 42, 1, std::string(95, 'x') + ";", {{Kind::TooLongForReadBack, 1}}},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(checkWriteRequestFits(c.table, c.record, c.text), c.error);
  }
}

TEST(CheckWriteRequestFits, RefusesTextsThatWouldSplitAFieldOrTheFrame) {
  // A wrong number of fields cannot be blamed on one of them, so the column is 0. Control bytes
  // are reported with the field they stand in.
  const EncodeError shape{Kind::UnsendableCharacter, 0, ';'};
  auto byteIn = [](int field, unsigned char byte) { return EncodeError{Kind::UnsendableCharacter, field, byte}; };
  EXPECT_EQ(checkWriteRequestFits(8, 1, ";;;;;;;;;;;"), std::nullopt);
  EXPECT_EQ(checkWriteRequestFits(8, 1, ";;;;;;;;;;"), shape) << "ten fields for an eleven-field table";
  EXPECT_EQ(checkWriteRequestFits(5, 1, "1;3;;0;2;;1;0;0;"), shape) << "a box value held a \";\"";
  EXPECT_EQ(checkWriteRequestFits(10, 1, "Dept"), shape) << "last field not closed";
  EXPECT_EQ(checkWriteRequestFits(10, 1, ";Dept"), shape);
  EXPECT_EQ(checkWriteRequestFits(10, 1, std::string("De\0pt;", 6)), byteIn(1, 0));
  EXPECT_EQ(checkWriteRequestFits(6, 1, "Line\r;"), byteIn(1, '\r'));
  EXPECT_EQ(checkWriteRequestFits(6, 1, "Line\n;"), byteIn(1, '\n'));
  EXPECT_EQ(checkWriteRequestFits(3, 1, "1;Anna;\x11;"), byteIn(3, 0x11));
  EXPECT_EQ(checkWriteRequestFits(42, 1, "a;b;c;"), std::nullopt) << "a table outside the catalogue: no field count";
}

TEST(CheckWriteRequestFits, EveryDefaultRecordOfTheClearPasses) {
  const OperatorPasswords passwords = initialOperatorPasswords();
  for (int page = 0; page < kFirstParameterPage; ++page) {
    const TableInfo& info = tableInfo(page);
    for (int record = 1; record <= info.records; ++record) {
      // The check wants the device's table number and the defaults want the page, and the two
      // differ: page 2, for example, is table 9.
      const auto error = checkWriteRequestFits(info.deviceTable, record, defaultRecordText(page, record, passwords));
      // ASSERT ends the test at the first bad record; a fault in a default shared by many records
      // would otherwise be reported for each of them.
      ASSERT_EQ(error, std::nullopt) << "page " << page << " record " << record;
    }
  }
}

}  // namespace
}  // namespace ks
