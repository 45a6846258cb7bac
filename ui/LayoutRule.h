#pragma once
// The main window's layout rule: from the outer size proposed for the window,
// the size it gets, the width of the articles grid, the column widths of the
// five grids and the tops of the controls below the notebook. Pure, so that
// its edge cases are a table test.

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

struct WindowLayout {
  int width = 0;   // outer size allowed
  int height = 0;
  int articlesGridWidth = 0;
  // Column widths of StringGrid1 to StringGrid5, label column first.
  std::array<std::vector<int>, 5> columnWidths;
  int groupBox1Top = 0;     // GroupBox1
  int progressBarTop = 0;   // ProgressBar1
  int stopRowTop = 0;       // Button6, Edit1
  int transferRowTop = 0;   // Button9, Button4, Button8
  int bottomRowTop = 0;     // Button3, Button2, Button10, Button1
};

// The layout for a proposed outer size: below 601 x 363 the size is raised to
// that minimum; the articles grid becomes W * 577 / 601 wide, and every
// column of every grid G * k / 580, with k from the grids' proportion tables.
WindowLayout layoutForSize(int width, int height);

}  // namespace ks
