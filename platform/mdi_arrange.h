// Where Cascade and Tile put the document windows in the area of the main window. Every window
// gets a usable size: at least its own minimum, and a share of the area.
#pragma once

#include <vector>

namespace tvl {

struct ArrangeSize {
  int width = 0;
  int height = 0;
  bool operator==(const ArrangeSize&) const = default;
};

struct ArrangeRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ArrangeRect&) const = default;
};

// Cascade: the windows (the bottom one of the stack first) stepped down and right by `step`, each
// as large as the area less the steps of the others, but never below two thirds of the area each
// way (more windows than the steps fit start again at the top left) nor below its minimum.
std::vector<ArrangeRect> CascadeRects(ArrangeSize area, const std::vector<ArrangeSize>& minimums,
                                      int step);

// Tile: `horizontal` puts the windows one above another across the whole width, otherwise side by
// side across the whole height. When the windows' minimums do not fit in one column (row), they
// take the fewest columns (rows) in which they fit; the last column (row) shares its length among
// the windows it holds. When not even a grid as large as the area holds them all side by side,
// the cells of a grid take them in turn and each cell's windows cascade in it by `step` (its
// title bar's height), each window the cell less the steps of the cell's others: every title bar
// shows when the windows are raised in the order given (the later, the nearer the front). The
// grid is the one with the most cells that still stacks them all (never below their minimum).
// No window is placed outside the area: one larger than the area starts at its top left.
std::vector<ArrangeRect> TileRects(ArrangeSize area, const std::vector<ArrangeSize>& minimums,
                                   bool horizontal, int step);

}  // namespace tvl
