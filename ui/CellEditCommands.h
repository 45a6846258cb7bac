#pragma once
// The edits of a grid page as steps that can be undone and redone: texts of
// some cells changed (typing, paste, delete, or a whole table file or CSV
// file loaded). A step holds only the cells it changed, with their texts
// before and after. Every change goes through the workspace, so whoever
// watches the workspace sees undo and redo as edits too.

#include <string>
#include <vector>

#include "ui/EditHistory.h"
#include "workspace/TableWorkspace.h"

namespace ks {

struct CellText {
  int record;
  int field;
  std::string text;  // Windows-1251
};

class SetCellsCommand : public EditStep {
 public:
  // Takes the cells' present texts as what undo puts back.
  SetCellsCommand(TableWorkspace& workspace, int page, std::vector<CellText> texts);
  void redo() override;
  void undo() override;
  size_t bytes() const override;

 private:
  void apply(const std::vector<CellText>& texts);
  TableWorkspace& workspace_;
  int page_;
  std::vector<CellText> after_;
  std::vector<CellText> before_;
};

// Recorded after the table was replaced (a file loaded): the cells that
// differ between `before` and the table now. The first redo does nothing.
class ReplaceTableCommand : public EditStep {
 public:
  ReplaceTableCommand(TableWorkspace& workspace, int page, const TableData& before);
  void redo() override;
  void undo() override;
  size_t bytes() const override;

 private:
  // The table with the changed cells set to their texts before or after, in one replacement.
  void apply(const std::vector<CellText>& texts);
  TableWorkspace& workspace_;
  int page_;
  std::vector<CellText> before_;
  std::vector<CellText> after_;
  bool alreadyApplied_ = true;  // the load itself replaced the table
};

}  // namespace ks
