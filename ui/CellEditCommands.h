#pragma once
// The edits of a grid page as steps that can be undone and redone (Qt's undo
// stack): texts of some cells changed (typing, paste, delete), and a whole
// table replaced (a table file or CSV file loaded). Every change goes through
// the workspace, so whoever watches the workspace sees undo and redo as
// edits too.

#include <QUndoCommand>
#include <string>
#include <vector>

#include "workspace/TableWorkspace.h"

namespace ks {

struct CellText {
  int record;
  int field;
  std::string text;  // Windows-1251
};

class SetCellsCommand : public QUndoCommand {
 public:
  // Takes the cells' present texts as what undo puts back.
  SetCellsCommand(TableWorkspace& workspace, int page, std::vector<CellText> texts, const QString& name);
  void redo() override;
  void undo() override;

 private:
  void apply(const std::vector<CellText>& texts);
  TableWorkspace& workspace_;
  int page_;
  std::vector<CellText> after_;
  std::vector<CellText> before_;
};

// Recorded after the table was replaced: the first redo does nothing.
class ReplaceTableCommand : public QUndoCommand {
 public:
  ReplaceTableCommand(TableWorkspace& workspace, int page, TableData before, const QString& name);
  void redo() override;
  void undo() override;

 private:
  TableWorkspace& workspace_;
  int page_;
  TableData before_;
  TableData after_;
  bool alreadyApplied_ = true;  // the load itself replaced the table
};

}  // namespace ks
