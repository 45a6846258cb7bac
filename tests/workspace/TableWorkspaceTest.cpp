/*
 * Exercises the in-memory tables behind the pages: reading and writing texts, swapping in a whole
 * table, and telling which pages differ from what was last kept. Edits pass through setText or
 * replaceTable, which report to onChanged, while the mark calls move the baseline that isChanged
 * compares with. Pages count from 0, records and fields from 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "workspace/Cp1251.h"
#include "workspace/TableWorkspace.h"

namespace ks {
namespace {

TEST(TableWorkspace, StartsEmptyWithTheLabelsDesignCaption) {
  TableWorkspace ws;
  for (int page = 0; page < kPageCount; ++page) {
    const TableData& t = ws.table(page);
    EXPECT_EQ(t.records(), tableInfo(page).records);
    EXPECT_EQ(t.fields(), tableInfo(page).fields);
    EXPECT_EQ(t, ws.emptyTable(page));
  }
  EXPECT_EQ(ws.text(0, 10000, 10), "");
  for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(ws.loadedFileLabel(page), "   ");
}

TEST(TableWorkspace, TextsAreKeptExactlyAndNotifyTheirRecord) {
  TableWorkspace ws;
  std::vector<std::pair<int, int>> changes;
  ws.onChanged = [&](int page, int record) { changes.emplace_back(page, record); };
  // Longer than the heading's width, with blanks and a ";": held unchanged.
  const std::string name = cp1251("  Відділ побутової хімії та косметики; ");
  ws.setText(3, 20, 1, name);
  ws.setText(7, 1, 10, "7");
  EXPECT_EQ(ws.text(3, 20, 1), name);
  // The record comes back as a zero-based sequence, so index 9 is field 10.
  EXPECT_EQ(ws.record(7, 1)[9], "7");
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{3, 20}, {7, 1}}));
}

TEST(TableWorkspace, NumbersOutsideTheCatalogueThrow) {
  TableWorkspace ws;
  // Each triple is page, record, field with one number out of range: page 0 ends at record 10000,
  // page 5 has one record, page 6 has 8 fields, and the pages end at 7.
  const int outside[][3] = {{0, 0, 1}, {0, 10001, 1}, {0, 1, 0}, {0, 1, 11}, {5, 2, 1}, {6, 1, 9}, {8, 1, 1}, {-1, 1, 1}};
  for (const auto& at : outside) {
    SCOPED_TRACE(testing::Message() << at[0] << "/" << at[1] << "/" << at[2]);
    EXPECT_THROW(ws.text(at[0], at[1], at[2]), std::out_of_range);
    EXPECT_THROW(ws.setText(at[0], at[1], at[2], "x"), std::out_of_range);
  }
  EXPECT_THROW(ws.record(1, 21), std::out_of_range);
}

TEST(TableWorkspace, StagingCopyCommitsWholeOrNotAtAll) {
  TableWorkspace ws;
  ws.setText(1, 1, 2, "Anna");
  TableData staging = ws.table(1);
  EXPECT_EQ(staging, ws.table(1));
  staging.setText(1, 2, "Boris");
  staging.setText(20, 3, "1");
  EXPECT_NE(staging, ws.table(1));
  EXPECT_EQ(ws.text(1, 1, 2), "Anna") << "the staging copy is not the table";

  // Page and record are packed into one number, so page 1 with record 0 gives 100; -1 would mean
  // that no call came.
  int replaced = -1;
  ws.onChanged = [&](int page, int record) { replaced = page * 100 + record; };
  ws.replaceTable(1, staging);
  EXPECT_EQ(replaced, 100) << "a replaced table is announced as (page, 0)";
  EXPECT_EQ(ws.table(1), staging);
}

TEST(TableWorkspace, ReplacingWithAnotherShapeIsRefused) {
  TableWorkspace ws;
  ws.setText(2, 1, 1, "1");
  EXPECT_THROW(ws.replaceTable(2, ws.emptyTable(1)), std::invalid_argument);
  // Page 2 is 5 by 5, so a single differing dimension is enough for a refusal.
  EXPECT_THROW(ws.replaceTable(2, TableData(5, 4)), std::invalid_argument);
  EXPECT_EQ(ws.text(2, 1, 1), "1");
}

TEST(TableWorkspace, AChangedPageIsOneThatDiffersFromWhatWasLastKept) {
  TableWorkspace ws;
  std::vector<int> flips;
  // Packs the page and its new state: 11 is page 1 changed, 10 is page 1 unchanged. The callback
  // asks isChanged itself, so the state must already be updated when it runs.
  ws.onChangedStateChanged = [&](int page) { flips.push_back(page * 10 + int(ws.isChanged(page))); };

  ws.setText(1, 2, 2, "Anna");
  ws.setText(1, 3, 2, "Boris");
  EXPECT_TRUE(ws.isChanged(1));
  EXPECT_FALSE(ws.isChanged(0)) << "each page on its own";
  ws.setText(1, 2, 2, "");
  EXPECT_TRUE(ws.isChanged(1)) << "record 3 still differs";
  ws.setText(1, 3, 2, "");
  EXPECT_FALSE(ws.isChanged(1)) << "typed back to what was kept";

  ws.setText(1, 2, 2, "Anna");
  ws.markUnchanged(1);  // saved
  EXPECT_FALSE(ws.isChanged(1));
  ws.setText(1, 2, 2, "Anna");
  EXPECT_FALSE(ws.isChanged(1)) << "the same text again is no change";
  ws.setText(1, 2, 2, "");
  EXPECT_TRUE(ws.isChanged(1)) << "emptying a kept text is a change";
  // Only transitions are reported: Anna gives 11, Boris nothing, clearing the second of them 10,
  // Anna again 11, marking 10, the repeated text nothing, and the final clearing 11.
  EXPECT_EQ(flips, (std::vector<int>{11, 10, 11, 10, 11}));
}

TEST(TableWorkspace, ARecordKeptByATransferLeavesTheOtherRecordsChanged) {
  TableWorkspace ws;
  ws.setText(0, 5, 3, "Хліб");
  ws.setText(0, 9000, 1, "9000");
  ws.markRecordUnchanged(0, 5);  // written
  EXPECT_TRUE(ws.isChanged(0));
  ws.markRecordUnchanged(0, 9000);
  EXPECT_FALSE(ws.isChanged(0));
  // An empty text was the starting state, but marking record 5 made its text the baseline, so
  // clearing it now counts as a change.
  ws.setText(0, 5, 3, "");
  EXPECT_TRUE(ws.isChanged(0)) << "record 5 was kept with its text";
}

TEST(TableWorkspace, AReplacedTableIsComparedWithWhatWasKept) {
  TableWorkspace ws;
  TableData loaded = ws.emptyTable(3);
  loaded.setText(20, 1, "Овочі");
  ws.replaceTable(3, loaded);
  EXPECT_TRUE(ws.isChanged(3));
  ws.markUnchanged(3);  // opened
  ws.setText(3, 20, 1, "x");
  ws.replaceTable(3, loaded);  // e.g. an undo puts the whole table back
  // The comparison goes by content: the table put back equals the one marked as kept, so the edit
  // in between leaves no trace.
  EXPECT_FALSE(ws.isChanged(3));
}

}  // namespace
}  // namespace ks
