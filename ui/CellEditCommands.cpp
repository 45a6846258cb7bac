/*
 * Carries out and reverses grid edits by writing stored texts or whole tables back into the
 * workspace.
 */
#include "ui/CellEditCommands.h"

namespace ks {

SetCellsCommand::SetCellsCommand(TableWorkspace& workspace, int page, std::vector<CellText> texts, const QString& name)
    : QUndoCommand(name), workspace_(workspace), page_(page), after_(std::move(texts)) {
  before_.reserve(after_.size());
  // Reads the old texts, so the command must be built before the cells change; the undo stack's
  // push() then calls redo(), which writes the new ones.
  for (const CellText& cell : after_)
    before_.push_back({cell.record, cell.field, workspace_.text(page_, cell.record, cell.field)});
}

void SetCellsCommand::apply(const std::vector<CellText>& texts) {
  for (const CellText& cell : texts) workspace_.setText(page_, cell.record, cell.field, cell.text);
}

void SetCellsCommand::redo() { apply(after_); }

void SetCellsCommand::undo() { apply(before_); }

// Copies the after state from the workspace, so it must be built once the new table is in.
ReplaceTableCommand::ReplaceTableCommand(TableWorkspace& workspace, int page, TableData before, const QString& name)
    : QUndoCommand(name), workspace_(workspace), page_(page), before_(std::move(before)),
      after_(workspace.table(page)) {}

void ReplaceTableCommand::redo() {
  if (alreadyApplied_) {
    alreadyApplied_ = false;
    return;
  }
  workspace_.replaceTable(page_, after_);
}

void ReplaceTableCommand::undo() { workspace_.replaceTable(page_, before_); }

}  // namespace ks
