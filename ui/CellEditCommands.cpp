#include "ui/CellEditCommands.h"

namespace ks {
namespace {

size_t bytesOf(const std::vector<CellText>& texts) {
  size_t bytes = texts.capacity() * sizeof(CellText);
  // A short text lives inside its string; a longer one beside it.
  for (const CellText& cell : texts)
    if (cell.text.capacity() > 15) bytes += cell.text.capacity() + 1;
  return bytes;
}

}  // namespace

SetCellsCommand::SetCellsCommand(TableWorkspace& workspace, int page, std::vector<CellText> texts)
    : workspace_(workspace), page_(page), after_(std::move(texts)) {
  before_.reserve(after_.size());
  for (const CellText& cell : after_)
    before_.push_back({cell.record, cell.field, workspace_.text(page_, cell.record, cell.field)});
}

void SetCellsCommand::apply(const std::vector<CellText>& texts) {
  for (const CellText& cell : texts) workspace_.setText(page_, cell.record, cell.field, cell.text);
}

void SetCellsCommand::redo() { apply(after_); }

void SetCellsCommand::undo() { apply(before_); }

size_t SetCellsCommand::bytes() const { return sizeof(*this) + bytesOf(before_) + bytesOf(after_); }

ReplaceTableCommand::ReplaceTableCommand(TableWorkspace& workspace, int page, const TableData& before)
    : workspace_(workspace), page_(page) {
  const TableData& after = workspace.table(page);
  for (int r = 1; r <= after.records(); ++r)
    for (int f = 1; f <= after.fields(); ++f)
      if (before.text(r, f) != after.text(r, f)) {
        before_.push_back({r, f, before.text(r, f)});
        after_.push_back({r, f, after.text(r, f)});
      }
  before_.shrink_to_fit();
  after_.shrink_to_fit();
}

void ReplaceTableCommand::apply(const std::vector<CellText>& texts) {
  TableData table = workspace_.table(page_);
  for (const CellText& cell : texts) table.setText(cell.record, cell.field, cell.text);
  workspace_.replaceTable(page_, std::move(table));
}

void ReplaceTableCommand::redo() {
  if (alreadyApplied_) {
    alreadyApplied_ = false;
    return;
  }
  apply(after_);
}

void ReplaceTableCommand::undo() { apply(before_); }

size_t ReplaceTableCommand::bytes() const { return sizeof(*this) + bytesOf(before_) + bytesOf(after_); }

}  // namespace ks
