#include "platform/mdi_arrange.h"

#include <algorithm>

namespace tvl {
namespace {

ArrangeSize Largest(const std::vector<ArrangeSize>& sizes) {
  ArrangeSize out;
  for (const ArrangeSize& s : sizes) {
    out.width = std::max(out.width, s.width);
    out.height = std::max(out.height, s.height);
  }
  return out;
}

// Splits `length` into `parts` pieces whose sizes differ by at most one; the start and size of
// piece `index`.
std::pair<int, int> Share(int length, int parts, int index) {
  const int base = length / parts;
  const int extra = length % parts;
  const int start = index * base + std::min(index, extra);
  return {start, base + (index < extra ? 1 : 0)};
}

}  // namespace

std::vector<ArrangeRect> CascadeRects(ArrangeSize area, const std::vector<ArrangeSize>& minimums,
                                      int step) {
  std::vector<ArrangeRect> out;
  const int n = static_cast<int>(minimums.size());
  if (n == 0) return out;
  step = std::max(step, 1);
  const int width = std::max(area.width - (n - 1) * step, area.width * 2 / 3);
  const int height = std::max(area.height - (n - 1) * step, area.height * 2 / 3);
  // How many windows of that size the steps fit before the cascade starts again.
  const int fit = std::max(1, std::min((area.width - width) / step, (area.height - height) / step) + 1);
  for (int i = 0; i < n; ++i) {
    ArrangeRect r;
    r.width = std::max(width, minimums[i].width);
    r.height = std::max(height, minimums[i].height);
    const int offset = (i % fit) * step;
    // A window larger than the others still starts inside the area.
    r.x = std::max(0, std::min(offset, area.width - r.width));
    r.y = std::max(0, std::min(offset, area.height - r.height));
    out.push_back(r);
  }
  return out;
}

namespace {

// A grid of `lines` lines of `perLine` cells, and how many windows each cell can stack at one
// step apart with every window at least its minimum.
struct Grid {
  int lines = 1;
  int perLine = 1;
  int depth = 1;
  int Cells() const { return lines * perLine; }
  int Holds() const { return Cells() * depth; }
};

// The grid for more windows than the area holds side by side: as many cells as can take all the
// windows in stacks, each window's title bar showing above the next; when none can, the grid
// that stacks the most.
Grid StackGrid(int n, int length, int breadth, int minLength, int minBreadth, int maxPerLine,
               int maxLines, int step) {
  Grid best;
  bool bestHoldsAll = false;
  for (int lines = 1; lines <= maxLines; ++lines)
    for (int perLine = 1; perLine <= maxPerLine; ++perLine) {
      const int spare = std::min(length / perLine - minLength, breadth / lines - minBreadth);
      const Grid g{lines, perLine, 1 + std::max(0, spare) / step};
      const bool holdsAll = g.Holds() >= n;
      const bool better = holdsAll ? !bestHoldsAll || g.Cells() > best.Cells() ||
                                         (g.Cells() == best.Cells() && g.depth > best.depth)
                                   : !bestHoldsAll && g.Holds() > best.Holds();
      if (better) {
        best = g;
        bestHoldsAll = holdsAll;
      }
    }
  return best;
}

}  // namespace

std::vector<ArrangeRect> TileRects(ArrangeSize area, const std::vector<ArrangeSize>& minimums,
                                   bool horizontal, int step) {
  std::vector<ArrangeRect> out;
  const int n = static_cast<int>(minimums.size());
  if (n == 0) return out;
  step = std::max(step, 1);
  // Work as if tiling one above another: "length" runs down a column, "breadth" across them.
  const ArrangeSize largest = Largest(minimums);
  const int length = std::max(horizontal ? area.height : area.width, 1);
  const int breadth = std::max(horizontal ? area.width : area.height, 1);
  const int minLength = std::max(horizontal ? largest.height : largest.width, 1);
  const int minBreadth = std::max(horizontal ? largest.width : largest.height, 1);
  // How many windows a line holds at their minimum, and how many lines the area holds.
  const int maxPerLine = std::max(1, length / minLength);
  const int maxLines = std::max(1, breadth / minBreadth);
  const auto place = [&](int along, int across, int alongSize, int acrossSize) {
    out.push_back(horizontal ? ArrangeRect{across, along, acrossSize, alongSize}
                             : ArrangeRect{along, across, alongSize, acrossSize});
  };
  // The fewest lines that hold every window, balanced.
  const int needed = (n + maxPerLine - 1) / maxPerLine;
  if (needed <= maxLines) {
    const int perLine = (n + needed - 1) / needed;
    for (int i = 0; i < n; ++i) {
      const int line = i / perLine;
      const int inLine = std::min(perLine, n - line * perLine);
      const auto [along, alongSize] = Share(length, inLine, i % perLine);
      const auto [across, acrossSize] = Share(breadth, needed, line);
      place(along, across, alongSize, acrossSize);
    }
  } else {
    // More windows than cells: the cells take them in turn, and the windows of a cell cascade
    // in it, each one step below and right of the one behind, so that every title bar shows.
    // The later a window, the nearer the front.
    const Grid g = StackGrid(n, length, breadth, minLength, minBreadth, maxPerLine, maxLines, step);
    const int cells = g.Cells();
    for (int i = 0; i < n; ++i) {
      const int cell = i % cells;
      const int inCell = n / cells + (cell < n % cells ? 1 : 0);
      const int depth = std::min(inCell, g.depth);  // beyond it, the steps start again
      const int shift = (i / cells) % depth * step;
      const int less = (depth - 1) * step;
      const auto [along, alongSize] = Share(length, g.perLine, cell % g.perLine);
      const auto [across, acrossSize] = Share(breadth, g.lines, cell / g.perLine);
      place(along + shift, across + shift, alongSize - less, acrossSize - less);
    }
  }
  for (int i = 0; i < n; ++i) {
    ArrangeRect& r = out[static_cast<std::size_t>(i)];
    r.width = std::max(r.width, minimums[static_cast<std::size_t>(i)].width);
    r.height = std::max(r.height, minimums[static_cast<std::size_t>(i)].height);
    r.x = std::max(0, std::min(r.x, area.width - r.width));
    r.y = std::max(0, std::min(r.y, area.height - r.height));
  }
  return out;
}

}  // namespace tvl
