#pragma once
// The main window's layout rule: from the outer size proposed for the window,
// the size it gets, the size of the notebook and its grids, the column widths
// of the five grids and the places of the controls below the notebook. Pure,
// so that its edge cases are a table test.
//
// At the designed size (client area 732 x 459) every control stands where the
// design puts it. A larger window gives the extra width and height to the
// notebook and its grids; the controls below it keep their arrangement,
// anchored to the bottom edge.

#include <array>
#include <vector>

namespace ks {

// The smallest outer size the rule allows.
inline constexpr int kMinimumWindowWidth = 601;
inline constexpr int kMinimumWindowHeight = 363;

// The outer frame (small caption and borders) of the window as designed, in
// pixels beyond the client area. The rule works on the outer size; the window
// system may draw another frame, so the window adds this fixed allowance to
// its client size, which puts the lower controls at their design places.
inline constexpr int kFrameAllowanceWidth = 6;
inline constexpr int kFrameAllowanceHeight = 32;

// The designed client area; the window is never made smaller.
inline constexpr int kDesignedClientWidth = 732;
inline constexpr int kDesignedClientHeight = 459;

struct WindowLayout {
  int width = 0;   // outer size allowed
  int height = 0;
  // The articles grid's width by the proportion rule, W * 577 / 601; its
  // column widths follow from it.
  int articlesGridWidth = 0;
  // Column widths of StringGrid1 to StringGrid5, label column first.
  std::array<std::vector<int>, 5> columnWidths;
  int notebookWidth = 0;   // PageControl1
  int notebookHeight = 0;
  // StringGrid1 to StringGrid5 as placed on their pages.
  std::array<int, 5> gridWidths{};
  int gridHeight = 0;
  int fileLabelTop = 0;     // Label5
  int fileLabelWidth = 0;
  int codingGroupTop = 0;   // GroupBox2
  int groupBox1Top = 0;     // GroupBox1
  int progressBarTop = 0;   // ProgressBar1
  int stopRowTop = 0;       // Button6, Edit1
  int transferRowTop = 0;   // Button9, Button4, Button8
  int bottomRowTop = 0;     // Button3, Button2, Button10, Button1
};

// The layout for a proposed outer size: below 601 x 363 the size is raised to
// that minimum; up to the designed size the articles grid's columns are
// G * k / 580 wide (G = W * 577 / 601, k from the grids' proportion tables),
// and so are the other grids'. Beyond the designed width the data columns
// share the extra width in proportion to their designed widths; the label
// column keeps its width.
WindowLayout layoutForSize(int width, int height);

}  // namespace ks
