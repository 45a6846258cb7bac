#pragma once
// The keys of a grid page beyond moving and typing, as the grid reports them.

namespace ks {

enum class GridCommand {
  Find,          // Ctrl+F: ask for a text and find it
  FindNext,      // F3
  FindPrevious,  // Shift+F3
  GoToRow,       // Ctrl+G
  Copy,          // Ctrl+C (and the system's copy key)
  Paste,         // Ctrl+V
  Delete,        // Delete: empty the selected cells
  Undo,          // Ctrl+Z
  Redo,          // Ctrl+Y, Ctrl+Shift+Z
};

}  // namespace ks
