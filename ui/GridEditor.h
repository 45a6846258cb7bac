#pragma once
// What the grid pages do beyond typing into one cell: find a text and go to a
// row, copy a block of cells as tab-separated text (what spreadsheets paste
// as cells), paste such a block, empty the selected cells, and undo and redo
// every edit of a page. Each grid page has its own undo history; typing,
// paste, delete and a whole file load are steps in it, a read from the
// register clears it. Edits are refused while a transfer locks the grid.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/CellEditCommands.h"
#include "ui/EditHistory.h"
#include "ui/GridCommand.h"
#include "ui/UserDialogs.h"
#include "workspace/TableWorkspace.h"
#include "workspace/TableSearch.h"

namespace ks {

class StringGrid;

class GridEditor : public QObject {
  Q_OBJECT

 public:
  // `dialogs` gives the window's dialog seam at the time of asking.
  GridEditor(TableWorkspace& workspace, std::array<StringGrid*, 5> grids, std::function<UserDialogs&()> dialogs,
             QObject* parent = nullptr);

  void run(int page, GridCommand command);

  void find(int page, SearchDirection direction, bool ask);
  void goToRow(int page);
  void copy(int page);
  void paste(int page);
  void deleteSelection(int page);
  void undo(int page);
  void redo(int page);

  // A typed edit of one cell, as a step of the page's history.
  void storeTyped(int page, int record, int field, std::string text);
  // After a file replaced the whole table: `before` is what undo restores.
  void tableLoaded(int page, TableData before);
  // After a read from the register: the page's history no longer applies.
  void clearHistory(int page);

  EditHistory& history(int page) { return *stacks_.at(size_t(page)); }

 private:
  StringGrid& grid(int page) const { return *grids_.at(size_t(page)); }
  bool editable(int page) const;
  void push(int page, std::vector<CellText> texts);
  void say(const QString& text, DialogIcon icon);

  TableWorkspace& workspace_;
  std::array<StringGrid*, 5> grids_;
  std::function<UserDialogs&()> dialogs_;
  std::array<std::unique_ptr<EditHistory>, 5> stacks_;
  QString lastQuery_;
};

// The text of a block of cells as spreadsheets copy it: cells separated by
// TAB, rows by line breaks, a cell quoted when it holds either.
QString blockText(const std::vector<std::vector<QString>>& rows);
// A block copied from a spreadsheet (or plain text) as rows of cells. A
// final line break ends the last row, not a new empty one.
std::vector<std::vector<QString>> blockRows(const QString& text);
// The number of cells of the block's widest row.
int blockWidth(const std::vector<std::vector<QString>>& rows);
// A block pasted at record `firstRecord`, field `firstField` of grid page
// `page`, one column too wide, whose first column holds exactly the numbers
// of the rows it lands on and whose other cells, so moved, are numbers in
// every column of numbers and codes: a spreadsheet row copied with its "Ряд"
// column. That column is dropped. (Codes that equal the row numbers with
// one column too many at the end leave a name in a code column, and stay.)
void dropCopiedRowNumbers(std::vector<std::vector<QString>>& rows, int page, int firstRecord, int firstField);

}  // namespace ks
