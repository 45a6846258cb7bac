#include "ui/LayoutRule.h"

#include <algorithm>
#include <numeric>

namespace ks {
namespace {

// Shares of the articles grid's width, in 580ths, per column of each grid.
const std::array<std::vector<int>, 5> kColumnShares = {{
    {30, 46, 135, 51, 55, 40, 40, 40, 27, 24, 70},
    {60, 100, 270, 100},
    {40, 86, 107, 194, 65, 65},
    {40, 500},
    {90, 450},
}};

// The designed outer size.
constexpr int kDesignedWidth = kDesignedClientWidth + kFrameAllowanceWidth;
constexpr int kDesignedHeight = kDesignedClientHeight + kFrameAllowanceHeight;

// Designed places, as distances from the window's right or lower edge: the
// notebook (8, 8, 713, 233), the grids on their pages (the articles grid as
// wide as its page leaves room for, the others 689 x 181), the file label
// (16, 244, 705) and the coding interval's group (top 264).
constexpr int kNotebookRightRoom = kDesignedWidth - 713;
constexpr int kNotebookBottomRoom = kDesignedHeight - 233;
constexpr int kArticlesGridRoom = 16;
constexpr int kGridRoom = 713 - 689;
constexpr int kGridBottomRoom = kDesignedHeight - 181;
constexpr int kFileLabelRightRoom = kDesignedWidth - 705;
constexpr int kFileLabelBottom = kDesignedHeight - 244;
constexpr int kCodingGroupBottom = kDesignedHeight - 264;

std::vector<int> columnWidths(const std::vector<int>& shares, int width) {
  const int grid = std::min(width, kDesignedWidth) * 577 / 601;
  std::vector<int> widths;
  for (int share : shares) widths.push_back(grid * share / 580);
  const int extra = width - kDesignedWidth;
  if (extra <= 0) return widths;
  const int designed = std::accumulate(widths.begin() + 1, widths.end(), 0);
  for (auto column = widths.begin() + 1; column != widths.end(); ++column) *column += extra * *column / designed;
  return widths;
}

}  // namespace

WindowLayout layoutForSize(int width, int height) {
  WindowLayout layout;
  layout.width = std::max(width, kMinimumWindowWidth);
  layout.height = std::max(height, kMinimumWindowHeight);
  const int w = layout.width;
  const int h = layout.height;
  layout.articlesGridWidth = w * 577 / 601;
  for (size_t grid = 0; grid < kColumnShares.size(); ++grid)
    layout.columnWidths[grid] = columnWidths(kColumnShares[grid], w);
  layout.notebookWidth = w - kNotebookRightRoom;
  layout.notebookHeight = h - kNotebookBottomRoom;
  // The articles grid takes its width from the rule, but no more than its
  // page has room for, so that its scroll bar stays in sight.
  layout.gridWidths.fill(layout.notebookWidth - kGridRoom);
  layout.gridWidths[0] = std::min(layout.articlesGridWidth, layout.notebookWidth - kArticlesGridRoom);
  if (w > kDesignedWidth) layout.gridWidths[0] = layout.notebookWidth - kArticlesGridRoom;
  layout.gridHeight = h - kGridBottomRoom;
  layout.fileLabelTop = h - kFileLabelBottom;
  layout.fileLabelWidth = w - kFileLabelRightRoom;
  layout.codingGroupTop = h - kCodingGroupBottom;
  layout.groupBox1Top = h - 160;
  layout.progressBarTop = h - 155;
  layout.stopRowTop = h - 123;
  layout.transferRowTop = h - 91;
  layout.bottomRowTop = h - 59;
  return layout;
}

}  // namespace ks
