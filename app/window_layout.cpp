#include "app/window_layout.h"

#include <algorithm>

namespace tvl {

ScreenRect FitOnScreens(const ScreenRect& rect, const std::vector<ScreenRect>& screens,
                        const ScreenRect& primary) {
  // The strip along the window's top, where its title bar is: the user must be able to grab it.
  const int titleHeight = 24;
  for (const ScreenRect& s : screens) {
    const int w = std::min(rect.right, s.right) - std::max(rect.left, s.left);
    const int h = std::min(rect.top + titleHeight, s.bottom) - std::max(rect.top, s.top);
    if (w >= 32 && h >= 16) return rect;
  }
  const int width = std::min(std::max(rect.Width(), 1), primary.Width());
  const int height = std::min(std::max(rect.Height(), 1), primary.Height());
  const int left = primary.left + (primary.Width() - width) / 2;
  const int top = primary.top + (primary.Height() - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace tvl
