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

// How the row came to hold its texts in this run of the program.
enum class Row {
  Read,      // read from the register (or written to it) and left so
  Edited,    // typed or pasted since
  Untouched, // never given: the empty grid after a start
  Saved,     // never given, then its table saved to a file
  Loaded,    // its table loaded from a file
  EditUndone // never given, typed, then put back as it was
};

// The workspace whose row 1 holds `cells`, come there as `how`.
TableWorkspace rowOfWorkspace(int page, const Cells& cells, Row how) {
  TableWorkspace now;
  if (how == Row::Loaded) {
    TableData table = now.emptyTable(page);
    for (size_t f = 0; f < cells.size(); ++f) table.setText(1, int(f) + 1, cells[f]);
    now.replaceTable(page, std::move(table));
    now.markKnown(page);
    now.markUnchanged(page);
    return now;
  }
  for (size_t f = 0; f < cells.size(); ++f) now.setText(page, 1, int(f) + 1, cells[f]);
  if (how == Row::Read) now.markRecordUnchanged(page, 1);
  if (how == Row::Saved) now.markUnchanged(page);
  if (how == Row::EditUndone) {
    now.setText(page, 1, 1, "Typed");
    now.setText(page, 1, 1, cells.at(0));
  }
  return now;
}

struct Case {
  const char* name;
  int page;
  // What is known of the record: the register's bytes, or a row of OLD, or
  // neither.
  std::optional<std::string> registerBytes;
  std::optional<Cells> oldRow;
  Cells newRow;
  Row row;
  RowDecision expected;
};

TEST(ChangedRecords, WhatCountsAsUnchanged) {
  const std::string name22(22, 'N'), name30(30, 'N');
  const Case cases[] = {
      // The register's bytes.
      {"reply equals the record sent", kDepartments, "Bread;", {}, {"Bread"}, Row::Read, RowDecision::Unchanged},
      {"reply differs", kDepartments, "Bread;", {}, {"Milk"}, Row::Read, RowDecision::Send},
      {"short reply: fields the register did not send", kArticles, "17;Item;", {}, article("Item", ""), Row::Read,
       RowDecision::Send},
      {"reply of the header fields only", kDepartments, "", {}, {""}, Row::Read, RowDecision::Send},
      {"reply with a field more", kDepartments, "Bread;X;", {}, {"Bread"}, Row::Read, RowDecision::Send},
      {"reply holds 12.5 where a write sends 12.50", kArticles, "17;Item;12.5;2.000;1;2;3;1;0;4820000000017;", {},
       article("Item", "12.5"), Row::Read, RowDecision::Send},
      // A row of OLD.
      {"OLD the same number written otherwise", kArticles, {}, article("Item", "12.5"), article("Item", "12.50"), Row::Read,
       RowDecision::Unchanged},
      {"OLD with a decimal comma", kArticles, {}, article("Item", "12,50"), article("Item", "12.5"), Row::Read,
       RowDecision::Unchanged},
      {"OLD price rounded", kArticles, {}, article("Item", "12.555"), article("Item", "12.56"), Row::Read,
       RowDecision::Send},
      {"OLD name cut to the width", kDepartments, {}, Cells{name30}, Cells{name22}, Row::Read, RowDecision::Send},
      {"OLD name of the full width", kDepartments, {}, Cells{name22}, Cells{name22}, Row::Read, RowDecision::Unchanged},
      {"OLD barcode cut", kArticles, {}, article("Item", "1.00", "482000000001799"),
       article("Item", "1.00", "4820000000017"), Row::Read, RowDecision::Send},
      {"OLD empty flag sent as 0", kPayments, {}, Cells{"", "1", "Cash", "1", "0"}, Cells{"0", "1", "Cash", "1", "0"},
       Row::Read, RowDecision::Send},
      {"OLD empty price sent as 0.00", kArticles, {}, article("Item", ""), article("Item", "0.00"), Row::Read,
       RowDecision::Send},
      {"OLD price that is not a number", kArticles, {}, article("Item", "abc"), article("Item", "1.00"), Row::Read,
       RowDecision::Send},
      {"OLD and FILE equal and lossless", kPayments, {}, Cells{"1", "1", "Cash", "1", "0"},
       Cells{"1", "1", "Cash", "1", "0"}, Row::Read, RowDecision::Unchanged},
      // Nothing known.
      {"not read, not edited", kDepartments, {}, {}, {"Bread"}, Row::Read, RowDecision::NotKnown},
      {"not read, loaded from a file", kDepartments, {}, {}, {"Bread"}, Row::Loaded, RowDecision::NotKnown},
      {"not read, edited", kDepartments, {}, {}, {"Bread"}, Row::Edited, RowDecision::Send},
      // Remembered from an earlier run, the row as this run has it.
      {"remembered, the grid's row empty since the start", kDepartments, "Bread;", {}, {""}, Row::Untouched,
       RowDecision::NotKnown},
      {"remembered, an empty row only saved", kDepartments, "Bread;", {}, {""}, Row::Saved, RowDecision::NotKnown},
      {"remembered, an edit undone", kDepartments, "Bread;", {}, {""}, Row::EditUndone, RowDecision::NotKnown},
      {"remembered, a row typed and saved", kDepartments, "Bread;", {}, {"Milk"}, Row::Saved, RowDecision::Send},
      {"remembered, an empty row of a loaded file", kDepartments, "Bread;", {}, {""}, Row::Loaded,
       RowDecision::Send},
      {"remembered, a loaded row that equals it", kDepartments, "Bread;", {}, {"Bread"}, Row::Loaded,
       RowDecision::Unchanged},
      {"remembered, a price typed into an empty row", kArticles, "17;Item;1.00;2.000;1;2;3;1;0;4820000000017;", {},
       {"", "", "33.75"}, Row::Edited, RowDecision::Send},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableWorkspace now = rowOfWorkspace(c.page, c.newRow, c.row);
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

// A full write says how many rows this run knows nothing of would overwrite
// records, but only when the register is known to hold something there:
// with nothing known it is the plain write of a file. Rows remembered from an
// earlier run are not known to this one.
TEST(ChangedRecords, AFullWriteCountsTheRowsThisRunDoesNotKnow) {
  TableWorkspace now;
  RegisterCopy copy;
  EXPECT_EQ(planWrite(now, kDepartments, {1, 20, 1}, &copy, false).notKnown, 0);
  for (int record = 1; record <= 5; ++record) copy.set(kDepartments, record, ";");  // an earlier run
  EXPECT_EQ(planWrite(now, kDepartments, {1, 20, 1}, &copy, false).notKnown, 20);
  now.markRecordUnchanged(kDepartments, 1);  // read in this run
  now.markRecordUnchanged(kDepartments, 2);
  now.setText(kDepartments, 7, 1, "Milk");  // typed
  const WritePlan plan = planWrite(now, kDepartments, {1, 20, 1}, &copy, false);
  EXPECT_EQ(plan.toSend, 20);
  EXPECT_EQ(plan.notKnown, 17);
  // A loaded table is known whole.
  now.markKnown(kDepartments);
  EXPECT_EQ(planWrite(now, kDepartments, {1, 20, 1}, &copy, false).notKnown, 0);
}

}  // namespace
}  // namespace ks
