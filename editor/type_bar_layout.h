// The type pane's layout value ("TypeBar" in the settings store): how it is written and how the
// two flags that matter are read back.
#pragma once

#include <string>
#include <string_view>

namespace tvl {

struct PaneRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// What the pane records about itself when its frame goes away.
struct TypeBarLayout {
  PaneRect floatRect;   // last floating rectangle
  PaneRect dockedRect;  // last docked rectangle
  int alignment = 0;    // last docking alignment
  int row = 0;          // last dock row index
  int mruWidth = 0;     // most recently used width
  bool floating = false;
  bool visible = true;
  bool autoHide = false;
};

struct TypeBarFlags {
  bool visible = true;
  bool autoHide = false;
};

// "TypeBar:" followed by the layout text: each rectangle as four "%06d" in the order left, right,
// top, bottom, then alignment, row and width as "%012i", then the floating, visible and auto-hide
// flags and the auto-hide flag once more, one digit each.
std::string FormatTypeBarLayout(const TypeBarLayout& layout);

// Reads the flags back from what the store returns ("TypeBar:" and the value, or "TypeBar:"
// alone). A value shorter than the 88 characters of a full layout gives the defaults (visible, not
// auto-hidden). The flags are taken from the end of the value, so a number wider than its field
// cannot shift them.
TypeBarFlags ParseTypeBarLayout(std::string_view stored);

}  // namespace tvl
