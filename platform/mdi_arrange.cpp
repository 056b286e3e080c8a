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
  // The fewest lines that hold every window, balanced; or the full grid.
  const int needed = (n + maxPerLine - 1) / maxPerLine;
  const int lines = std::min(needed, maxLines);
  const int perLine = needed <= maxLines ? (n + lines - 1) / lines : maxPerLine;
  const int tiled = std::min(n, lines * perLine);
  for (int i = 0; i < tiled; ++i) {
    const int line = i / perLine;
    const int inLine = std::min(perLine, tiled - line * perLine);
    const auto [along, alongSize] = Share(length, inLine, i % perLine);
    const auto [across, acrossSize] = Share(breadth, lines, line);
    out.push_back(horizontal ? ArrangeRect{across, along, acrossSize, alongSize}
                             : ArrangeRect{along, across, alongSize, acrossSize});
  }
  // The rest cascade over the grid from its top left, each a cell less one step where its
  // minimum allows, so that it never hides a tiled window whole.
  const int cellLength = length / perLine;
  const int cellBreadth = breadth / lines;
  for (int k = 0; tiled + k < n; ++k) {
    const ArrangeSize& m = minimums[static_cast<std::size_t>(tiled + k)];
    ArrangeRect r{0, 0, (horizontal ? cellBreadth : cellLength) - step,
                  (horizontal ? cellLength : cellBreadth) - step};
    r.width = std::max(r.width, m.width);
    r.height = std::max(r.height, m.height);
    const int room = std::min(area.width - r.width, area.height - r.height);
    const int steps = room / step;  // the offsets that stay inside the area
    const int offset = steps > 0 ? (k % steps + 1) * step : 0;
    r.x = r.y = offset;
    out.push_back(r);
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
