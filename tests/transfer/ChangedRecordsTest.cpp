// What counts as unchanged in a write of only the changed records, in one
// table: against the register's own bytes (a read reply or an acknowledged
// write), against a table file said to hold what the register holds, and
// where nothing is known.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "transfer/ChangedRecords.h"
#include "transfer/RegisterCopy.h"

namespace ks {
namespace {

constexpr int kArticles = 0, kPayments = 2, kDepartments = 3;

using Cells = std::vector<std::string>;

Cells article(std::string name, std::string price, std::string barcode = "4820000000017") {
  return {"17", std::move(name), std::move(price), "2.000", "1", "2", "3", "1", "0", std::move(barcode)};
}

struct Case {
  const char* name;
  int page;
  // What is known of the record: the register's bytes, or a row of OLD, or
  // neither.
  std::optional<std::string> registerBytes;
  std::optional<Cells> oldRow;
  Cells newRow;
  bool editedSinceRead;
  RowDecision expected;
};

TEST(ChangedRecords, WhatCountsAsUnchanged) {
  const std::string name22(22, 'N'), name30(30, 'N');
  const Case cases[] = {
      // The register's bytes.
      {"reply equals the record sent", kDepartments, "Bread;", {}, {"Bread"}, false, RowDecision::Unchanged},
      {"reply differs", kDepartments, "Bread;", {}, {"Milk"}, false, RowDecision::Send},
      {"short reply: fields the register did not send", kArticles, "17;Item;", {}, article("Item", ""), false,
       RowDecision::Send},
      {"reply of the header fields only", kDepartments, "", {}, {""}, false, RowDecision::Send},
      {"reply with a field more", kDepartments, "Bread;X;", {}, {"Bread"}, false, RowDecision::Send},
      {"reply holds 12.5 where a write sends 12.50", kArticles, "17;Item;12.5;2.000;1;2;3;1;0;4820000000017;", {},
       article("Item", "12.5"), false, RowDecision::Send},
      // A row of OLD.
      {"OLD the same number written otherwise", kArticles, {}, article("Item", "12.5"), article("Item", "12.50"), false,
       RowDecision::Unchanged},
      {"OLD with a decimal comma", kArticles, {}, article("Item", "12,50"), article("Item", "12.5"), false,
       RowDecision::Unchanged},
      {"OLD price rounded", kArticles, {}, article("Item", "12.555"), article("Item", "12.56"), false,
       RowDecision::Send},
      {"OLD name cut to the width", kDepartments, {}, Cells{name30}, Cells{name22}, false, RowDecision::Send},
      {"OLD name of the full width", kDepartments, {}, Cells{name22}, Cells{name22}, false, RowDecision::Unchanged},
      {"OLD barcode cut", kArticles, {}, article("Item", "1.00", "482000000001799"),
       article("Item", "1.00", "4820000000017"), false, RowDecision::Send},
      {"OLD empty flag sent as 0", kPayments, {}, Cells{"", "1", "Cash", "1", "0"}, Cells{"0", "1", "Cash", "1", "0"},
       false, RowDecision::Send},
      {"OLD empty price sent as 0.00", kArticles, {}, article("Item", ""), article("Item", "0.00"), false,
       RowDecision::Send},
      {"OLD price that is not a number", kArticles, {}, article("Item", "abc"), article("Item", "1.00"), false,
       RowDecision::Send},
      {"OLD and FILE equal and lossless", kPayments, {}, Cells{"1", "1", "Cash", "1", "0"},
       Cells{"1", "1", "Cash", "1", "0"}, false, RowDecision::Unchanged},
      // Nothing known.
      {"not read, not edited", kDepartments, {}, {}, {"Bread"}, false, RowDecision::NotKnown},
      {"not read, edited", kDepartments, {}, {}, {"Bread"}, true, RowDecision::Send},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableWorkspace now;
    for (size_t f = 0; f < c.newRow.size(); ++f) now.setText(c.page, 1, int(f) + 1, c.newRow[f]);
    if (!c.editedSinceRead) now.markUnchanged(c.page);
    RegisterCopy copy;
    if (c.registerBytes) copy.set(c.page, 1, *c.registerBytes);
    if (c.oldRow) {
      TableWorkspace old;
      for (size_t f = 0; f < c.oldRow->size(); ++f) old.setText(c.page, 1, int(f) + 1, (*c.oldRow)[f]);
      copy = RegisterCopy::ofTable(old, c.page);
    }
    const WritePlan plan = planWrite(now, c.page, {1, 1, 1}, &copy, true);
    EXPECT_EQ(plan.decision(1), c.expected);
  }
}

// Row r of OLD stands for the record that row r of FILE goes to, whatever
// the range: OLD is in the row layout of the write (a read with the same
// range makes it so).
TEST(ChangedRecords, OldRowsMapLikeTheRowsOfTheWrite) {
  TableWorkspace old;
  old.setText(kDepartments, 2, 1, "Bread");
  old.setText(kDepartments, 12, 1, "Milk");
  const RegisterCopy copy = RegisterCopy::ofTable(old, kDepartments, {1, 3, 11});
  ASSERT_NE(copy.find(kDepartments, 12), nullptr);
  EXPECT_EQ(*copy.find(kDepartments, 12), "Bread;");
  EXPECT_EQ(*copy.find(kDepartments, 11), ";");
  EXPECT_EQ(copy.find(kDepartments, 2), nullptr);
  EXPECT_EQ(copy.find(kDepartments, 14), nullptr);
}

// A full write says how many rows would overwrite records never read, but
// only when part of the range was read: with nothing read it is the plain
// write of a file.
TEST(ChangedRecords, AFullWriteCountsTheRowsNotReadOnlyAfterAPartialRead) {
  TableWorkspace now;
  RegisterCopy copy;
  EXPECT_EQ(planWrite(now, kDepartments, {1, 20, 1}, &copy, false).notKnown, 0);
  copy.set(kDepartments, 1, ";");
  copy.set(kDepartments, 2, ";");
  const WritePlan plan = planWrite(now, kDepartments, {1, 20, 1}, &copy, false);
  EXPECT_EQ(plan.toSend, 20);
  EXPECT_EQ(plan.notKnown, 18);
}

}  // namespace
}  // namespace ks
