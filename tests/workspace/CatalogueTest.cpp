/*
 * Pins the catalogue of workspace pages to fixed expected values, so a change to a page's size,
 * caption, heading or hint fails here. One test walks pages 0 to 7 against a table of shapes,
 * others compare selected texts and row labels letter for letter. The last one covers page numbers
 * beyond both ends of the catalogue.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "workspace/Catalogue.h"

namespace ks {
namespace {

struct Shape {
  int page;
  TableKind kind;
  const char* caption;
  int deviceTable;
  int records;
  int fields;
  // Kept apart from `fields` because a record can hold more than the page shows: page 7 shows 10
  // fields of 11.
  int recordFields;
  const char* extension;
};

TEST(Catalogue, EveryTableHasItsShape) {
  const Shape shapes[] = {
      {0, TableKind::Grid, "Товары", 0, 10000, 10, 10, "ART"},
      {1, TableKind::Grid, "Операторы", 3, 20, 3, 3, "OPR"},
      {2, TableKind::Grid, "Типы оплат", 9, 5, 5, 5, "OPL"},
      {3, TableKind::Grid, "Отделы", 10, 20, 1, 1, "OTD"},
      {4, TableKind::Grid, "Заголовок и рекламный текст", 6, 7, 1, 1, "HFT"},
      {5, TableKind::Parameter, "Параметры кассы", 2, 1, 10, 10, "PAK"},
      {6, TableKind::Parameter, "Параметры чека", 5, 1, 8, 8, "PAC"},
      {7, TableKind::Parameter, "Служебная (8)", 8, 1, 10, 11, "SLU"},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.page);
    const TableInfo& info = tableInfo(s.page);
    EXPECT_EQ(info.page, s.page);
    EXPECT_EQ(info.kind, s.kind);
    EXPECT_STREQ(info.caption, s.caption);
    EXPECT_EQ(info.deviceTable, s.deviceTable);
    EXPECT_EQ(info.records, s.records);
    EXPECT_EQ(info.fields, s.fields);
    EXPECT_EQ(info.recordFields, s.recordFields);
    EXPECT_STREQ(info.extension, s.extension);
    EXPECT_EQ(isGridPage(s.page), s.kind == TableKind::Grid);
    EXPECT_EQ(isParameterPage(s.page), s.kind == TableKind::Parameter);
    if (s.kind == TableKind::Grid) {
      // Index 0 belongs to the label column, so field f has its heading at index f: page 0 has 10
      // fields and 11 headings, the last at index 10.
      EXPECT_EQ(info.headings.size(), size_t(s.fields + 1)) << "one heading per column, label column included";
      EXPECT_EQ(info.designColumnWidths.size(), size_t(s.fields + 1));
      EXPECT_TRUE(info.boxes.empty());
    } else {
      EXPECT_EQ(info.boxes.size(), size_t(s.fields)) << "one box per shown field";
      EXPECT_TRUE(info.headings.empty());
    }
  }
}

TEST(Catalogue, ExactTexts) {
  EXPECT_STREQ(tableInfo(0).headings[10], "Штрих-код");
  EXPECT_STREQ(tableInfo(3).headings[1], "Название отдела (22 символа)");
  EXPECT_STREQ(tableInfo(4).headings[1], "Заголовок/рекламный текст (38 символов)");
  // The receipt page skips Edit19: its boxes run Edit15..Edit18, Edit20..Edit23.
  EXPECT_STREQ(tableInfo(6).boxes[3].name, "Edit18");
  EXPECT_STREQ(tableInfo(6).boxes[4].name, "Edit20");
  EXPECT_STREQ(tableInfo(5).boxes[8].hint,
               "0 - 4800\r\n1 - 9600\r\n2 - 14400\r\n3 - 19200\r\n4 - 28800\r\n5 - 38400\r\n6 - 56000\r\n7 - "
               "57600\r\n8 - 115200");
  EXPECT_STREQ(tableInfo(7).boxes[0].hint, "0 - стандартная высота;\r\n1 - уменьшенная высота");
}

TEST(Catalogue, RowLabels) {
  EXPECT_EQ(rowLabel(0, 1), "1");
  EXPECT_EQ(rowLabel(0, 10000), "10000");
  EXPECT_EQ(rowLabel(1, 20), "20");
  // Page 4 numbers its rows in two runs: rows 1 to 4 count as headers, then the count restarts, so
  // row 5 is advertising text 1 and row 7 is number 3.
  EXPECT_EQ(rowLabel(4, 1), "Заголовок 1");
  EXPECT_EQ(rowLabel(4, 4), "Заголовок 4");
  EXPECT_EQ(rowLabel(4, 5), "Рекламный текст 1");
  EXPECT_EQ(rowLabel(4, 7), "Рекламный текст 3");
}

TEST(Catalogue, PageOutsideTheCatalogueThrows) {
  EXPECT_THROW(tableInfo(-1), std::out_of_range);
  EXPECT_THROW(tableInfo(kPageCount), std::out_of_range);
  // Unlike tableInfo, the two predicates answer false for an unknown page, so callers can ask
  // without catching.
  EXPECT_FALSE(isGridPage(-1));
  EXPECT_FALSE(isParameterPage(kPageCount));
}

}  // namespace
}  // namespace ks
