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
                                   bool horizontal) {
  std::vector<ArrangeRect> out;
  const int n = static_cast<int>(minimums.size());
  if (n == 0) return out;
  // Work as if tiling one above another: "length" runs down a column, "breadth" across them.
  const ArrangeSize largest = Largest(minimums);
  const int length = horizontal ? area.height : area.width;
  const int breadth = horizontal ? area.width : area.height;
  const int minLength = horizontal ? largest.height : largest.width;
  const int minBreadth = horizontal ? largest.width : largest.height;
  int lines = n;  // columns when tiling horizontally; without a fit, one window per line
  for (int c = 1; c <= n; ++c) {
    const int perLine = (n + c - 1) / c;
    if (length / perLine >= minLength) {
      lines = c;
      break;
    }
  }
  // Windows that no line can hold at their minimum breadth keep it, side by side.
  const bool fits = breadth / lines >= minBreadth;
  const int perLine = (n + lines - 1) / lines;
  for (int i = 0; i < n; ++i) {
    const int line = i / perLine;
    const int inLine = std::min(perLine, n - line * perLine);
    const auto [along, alongSize] = Share(length, inLine, i % perLine);
    const auto [across, acrossSize] =
        fits ? Share(breadth, lines, line) : std::pair<int, int>{line * minBreadth, minBreadth};
    ArrangeRect r;
    if (horizontal) {
      r = {across, along, acrossSize, alongSize};
    } else {
      r = {along, across, alongSize, acrossSize};
    }
    r.width = std::max(r.width, minimums[i].width);
    r.height = std::max(r.height, minimums[i].height);
    out.push_back(r);
  }
  return out;
}

}  // namespace tvl
