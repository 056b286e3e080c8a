// The progress bar a status-bar pane can carry: its range and position, with the position kept
// inside the range.
#pragma once

#include <algorithm>

namespace tvl {

struct ProgressState {
  long range = 0;
  long pos = 0;
  bool shown = false;

  // A range above 0 shows the bar at position 0; 0 or less takes it away.
  void Enable(long newRange) {
    shown = newRange > 0;
    range = shown ? newRange : 0;
    pos = 0;
  }
  // Clamps `p` to 0..range. True when the position changed (the pane needs a redraw).
  bool Set(long p) {
    if (!shown) return false;
    p = std::clamp(p, 0L, range);
    if (p == pos) return false;
    pos = p;
    return true;
  }
};

}  // namespace tvl
