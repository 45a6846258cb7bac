/*
 * Pins how the text of a record read from the register is split into the cells of a grid row or
 * the boxes of a parameter page. Both decoders pass over two header fields and take the values
 * after them as they came, blanks included; a field counts only once its ";" has arrived. Pages 0
 * to 4 are grids, 5 to 7 parameter pages, and a page of the wrong sort throws.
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

TEST(FieldCursor, TakesOnlyClosedFields) {
  FieldCursor cursor("a;b;; c ;tail");
  EXPECT_EQ(cursor.next(), "a");
  EXPECT_EQ(cursor.next(), "b");
  EXPECT_EQ(cursor.next(), "");
  EXPECT_EQ(cursor.next(), " c ");
  EXPECT_EQ(cursor.next(), std::nullopt) << "text after the last \";\" is not a field";
  EXPECT_EQ(cursor.next(), std::nullopt);

  // A text that closes fewer than two fields must fail the skip over the header: the first closes
  // none, and "3;x" closes one, as no ";" follows the x.
  FieldCursor none("no separator");
  EXPECT_FALSE(none.skip(2));
  EXPECT_EQ(none.next(), std::nullopt);
  FieldCursor one("3;x");
  EXPECT_FALSE(one.skip(2));
}

struct GridCase {
  const char* what;
  int page;
  std::string text;
  Fields fields;
  // Set when a closed field is left over after the page's own fields. A missing or unclosed field
  // does not set it, and page 0 ignores surplus fields.
  bool incorrect;
};

TEST(DecodeGridRecord, StoresTheDataFieldsAfterTheTwoHeaderFields) {
  // A separator inside a department name splits it: after the header 10;1 the first part fills the
  // page's single field, and the closed second part sets the flag.
  const GridCase cases[] = {
      {"three operator fields", 1, "3;7;x;y;z;", {"x", "y", "z"}, false},
      {"a fourth operator field", 1, "3;7;x;y;z;w;", {"x", "y", "z"}, true},
      {"last field not closed", 1, "3;7;x;y;z", {"x", "y"}, false},
      {"empty field", 1, "3;7;x;;z;", {"x", "", "z"}, false},
      {"only the header fields", 1, "3;7;", {}, false},
      {"no separator at all", 1, "garbage", {}, false},
      {"one header field", 1, "3;", {}, false},
      {"header fields are not checked", 1, "99;12345;x;", {"x"}, false},
      {"department", 3, cp1251("10;1;Відділ 1;"), {cp1251("Відділ 1")}, false},
      {"department name holding a separator", 3, cp1251("10;1;Ві;дділ;"), {cp1251("Ві")}, true},
      {"blanks kept", 4, "6;5;  Thank you ;", {"  Thank you "}, false},
      {"second header line field", 4, "6;5;a;b;", {"a"}, true},
      {"six payment fields", 2, "9;1;1;1;Cash;1;0;x;", {"1", "1", "Cash", "1", "0"}, true},
      {"twelve article fields: the rest is ignored", 0, "0;1;1;2;3;4;5;6;7;8;9;10;11;12;",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, false},
      {"price left as it came", 0, "0;1;1;Tea;abc;", {"1", "Tea", "abc"}, false},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    const GridDecode decoded = decodeGridRecord(c.page, c.text);
    EXPECT_EQ(decoded.fields, c.fields);
    EXPECT_EQ(decoded.incorrectData, c.incorrect);
  }
}

struct ParameterCase {
  const char* what;
  int page;
  std::string text;
  Fields values;
};

TEST(DecodeParameterRecord, FillsTheBoxesInOrderAndIgnoresTheRest) {
  // The result can be shorter than the page: page 6 has eight boxes, but five values came and five
  // are returned. Page 7's record closes eleven values, and the last, empty one is dropped.
  const ParameterCase cases[] = {
      {"five of eight receipt values", 6, "5;1;1;2;0;1;3;", {"1", "2", "0", "1", "3"}},
      {"eleven service fields", 7, "8;1;0;1;2;3;0;1;0;1;2;7;;", {"0", "1", "2", "3", "0", "1", "0", "1", "2", "7"}},
      {"more than the register page holds", 5, "2;1;1;0;0;9;1;0;0;0;3;0;x;y;",
       {"1", "0", "0", "9", "1", "0", "0", "0", "3", "0"}},
      {"unclosed last value", 5, "2;1;1; 2 ;3", {"1", " 2 "}},
      {"header only", 5, "2;1;", {}},
      {"nothing", 6, "", {}},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeParameterRecord(c.page, c.text), c.values);
  }
}

TEST(Decoding, WrongPagesThrow) {
  EXPECT_THROW(decodeGridRecord(5, "a;b;c;"), std::out_of_range);
  EXPECT_THROW(decodeParameterRecord(4, "a;b;c;"), std::out_of_range);
}

}  // namespace
}  // namespace ks
