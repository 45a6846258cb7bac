#include "ui/LayoutRule.h"

#include <algorithm>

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

}  // namespace

WindowLayout layoutForSize(int width, int height) {
  WindowLayout layout;
  layout.width = std::max(width, kMinimumWindowWidth);
  layout.height = std::max(height, kMinimumWindowHeight);
  layout.articlesGridWidth = layout.width * 577 / 601;
  for (size_t grid = 0; grid < kColumnShares.size(); ++grid)
    for (int share : kColumnShares[grid])
      layout.columnWidths[grid].push_back(layout.articlesGridWidth * share / 580);
  layout.groupBox1Top = layout.height - 160;
  layout.progressBarTop = layout.height - 155;
  layout.stopRowTop = layout.height - 123;
  layout.transferRowTop = layout.height - 91;
  layout.bottomRowTop = layout.height - 59;
  return layout;
}

}  // namespace ks
