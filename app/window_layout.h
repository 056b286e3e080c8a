// Where the main window goes at start-up: the saved placement, moved onto the primary screen
// when it would lie off every screen.
#pragma once

#include <vector>

namespace tvl {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// `rect` unchanged when a usable part of it (its title bar's strip, at least 32 x 16 pixels)
// lies on one of `screens`; otherwise moved (and shrunk to fit) onto `primary`.
ScreenRect FitOnScreens(const ScreenRect& rect, const std::vector<ScreenRect>& screens,
                        const ScreenRect& primary);

}  // namespace tvl
