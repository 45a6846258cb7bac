/*
 * Checks how a record text from the register is cut at its semicolons into fields, and what is
 * reported when more fields come than the page holds. The cursor is tried alone first, then the
 * grid decoder on pages 0 to 4 and the parameter decoder on pages 5 to 7. Both decoders pass over
 * two header fields and hand on the rest as text, blanks included, without judging the values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "codec/RecordDecoding.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

using Fields = std::vector<std::string>;

// A semicolon closes a field, so an empty one between two semicolons counts, while text left after
// the last semicolon is a field only if it is not empty.
TEST(FieldCursor, TakesTheTextAfterTheLastSeparatorAsTheLastField) {
  FieldCursor cursor("a;b;; c ;tail");
  EXPECT_EQ(cursor.next(), "a");
  EXPECT_EQ(cursor.next(), "b");
  EXPECT_EQ(cursor.next(), "");
  EXPECT_EQ(cursor.next(), " c ");
  EXPECT_EQ(cursor.next(), "tail") << "the last field without its \";\"";
  EXPECT_EQ(cursor.next(), std::nullopt);

  FieldCursor none("no separator");
  // The text has one field, so skipping two fails and leaves nothing for next().
  EXPECT_FALSE(none.skip(2));
  EXPECT_EQ(none.next(), std::nullopt);
  FieldCursor one("3;x;");
  EXPECT_TRUE(one.skip(2));
  EXPECT_EQ(one.next(), std::nullopt) << "a record text ending in \";\" has no empty field after it";
  EXPECT_EQ(recordFields("6;Item6;1.50"), (Fields{"6", "Item6", "1.50"}));
  // Two semicolons close two fields, "6" and an empty one; no third follows.
  EXPECT_EQ(recordFields("6;;"), (Fields{"6", ""}));
}

struct GridCase {
  const char* what;
  int page;
  std::string text;
  Fields fields;
  // Surplus fields on pages 1 to 4 set this flag; on the article page, 0, they set `more` instead.
  bool incorrect;
  bool more = false;
};

// On page 1, "3;7;x;y;z;w;" loses 3 and 7 as header, stores x, y and z, and w finds no place, so
// the data counts as incorrect. A semicolon inside a name cannot be told from a separator and cuts
// the name short.
TEST(DecodeGridRecord, StoresTheDataFieldsAfterTheTwoHeaderFields) {
  const GridCase cases[] = {
      {"three operator fields", 1, "3;7;x;y;z;", {"x", "y", "z"}, false},
      {"a fourth operator field", 1, "3;7;x;y;z;w;", {"x", "y", "z"}, true},
      {"last field not closed", 1, "3;7;x;y;z", {"x", "y", "z"}, false},
      {"article price not closed", 0, "1;6;6;Item6;1.50", {"6", "Item6", "1.50"}, false},
      {"empty field", 1, "3;7;x;;z;", {"x", "", "z"}, false},
      {"only the header fields", 1, "3;7;", {}, false},
      {"no header separator at all", 1, "garbage", {}, false},
      {"one header field", 1, "3;", {}, false},
      {"header fields are not checked", 1, "99;12345;x;", {"x"}, false},
      {"department", 3, cp1251("10;1;Відділ 1;"), {cp1251("Відділ 1")}, false},
      {"department name holding a separator", 3, cp1251("10;1;Ві;дділ;"), {cp1251("Ві")}, true},
      {"blanks kept", 4, "6;5;  Thank you ;", {"  Thank you "}, false},
      {"second header line field", 4, "6;5;a;b;", {"a"}, true},
      {"six payment fields", 2, "9;1;1;1;Cash;1;0;x;", {"1", "1", "Cash", "1", "0"}, true},
      {"twelve article fields: ten are taken, the rest is said", 0, "0;1;1;2;3;4;5;6;7;8;9;10;11;12;",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, false, true},
      {"an eleventh article field not closed", 0, "0;1;1;2;3;4;5;6;7;8;9;10;X",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, false, true},
      {"ten article fields", 0, "0;1;1;2;3;4;5;6;7;8;9;10;", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
       false, false},
      {"price left as it came", 0, "0;1;1;Tea;abc;", {"1", "Tea", "abc"}, false},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    const GridDecode decoded = decodeGridRecord(c.page, c.text);
    // Whole lists are compared: fields that did not come must be absent, not filled in as empty.
    EXPECT_EQ(decoded.fields, c.fields);
    EXPECT_EQ(decoded.incorrectData, c.incorrect);
    EXPECT_EQ(decoded.moreFields, c.more);
  }
}

struct ParameterCase {
  const char* what;
  int page;
  std::string text;
  Fields values;
  bool more = false;
};

// The service page takes ten values and tolerates an eleventh field only when it is empty: "7;;"
// at the end reports nothing more, "7;x;" and "7;;;" do.
TEST(DecodeParameterRecord, FillsTheBoxesInOrderAndSaysWhenMoreCame) {
  const ParameterCase cases[] = {
      {"five of eight receipt values", 6, "5;1;1;2;0;1;3;", {"1", "2", "0", "1", "3"}},
      {"eleven service fields", 7, "8;1;0;1;2;3;0;1;0;1;2;7;;", {"0", "1", "2", "3", "0", "1", "0", "1", "2", "7"}},
      {"more than the register page holds", 5, "2;1;1;0;0;9;1;0;0;0;3;0;x;y;",
       {"1", "0", "0", "9", "1", "0", "0", "0", "3", "0"}, true},
      {"a service eleventh field that holds a text", 7, "8;1;0;1;2;3;0;1;0;1;2;7;x;",
       {"0", "1", "2", "3", "0", "1", "0", "1", "2", "7"}, true},
      {"a twelfth service field", 7, "8;1;0;1;2;3;0;1;0;1;2;7;;;", {"0", "1", "2", "3", "0", "1", "0", "1", "2", "7"},
       true},
      {"unclosed last value", 5, "2;1;1; 2 ;3", {"1", " 2 ", "3"}},
      {"header only", 5, "2;1;", {}},
      {"nothing", 6, "", {}},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ParameterDecode decoded = decodeParameterRecord(c.page, c.text);
    EXPECT_EQ(decoded.values, c.values);
    EXPECT_EQ(decoded.moreFields, c.more);
  }
}

// Pages 4 and 5 lie on either side of the border between grid and parameter pages, so each decoder
// gets the nearest page of the other.
TEST(Decoding, WrongPagesThrow) {
  EXPECT_THROW(decodeGridRecord(5, "a;b;c;"), std::out_of_range);
  EXPECT_THROW(decodeParameterRecord(4, "a;b;c;"), std::out_of_range);
}

}  // namespace
}  // namespace ks
