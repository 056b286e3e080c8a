/*
 * Rectangle arithmetic for placing the main window: a saved placement is checked and fitted to the
 * screens, a framed window is kept inside its area, rectangles are converted between pixel scales,
 * and the first-run placement is computed. Nothing here asks the window system.
 */
#include "app/window_layout.h"

#include <algorithm>
#include <cmath>

namespace tvl {
namespace {

// Window-system coordinates and sizes are 16-bit: a value beyond them was never a window's.
constexpr int kMaxCoordinate = 32767;

// `rect` shrunk to fit `area`, then moved inside it.
ScreenRect ClipInto(const ScreenRect& rect, const ScreenRect& area) {
  // Example: rect {-100,0,900,600} in area {0,0,800,600}: the width 1000 is clamped to 800, then
  // the left edge -100 to 0, giving {0,0,800,600}.
  const int width = std::clamp(rect.Width(), 1, std::max(area.Width(), 1));
  const int height = std::clamp(rect.Height(), 1, std::max(area.Height(), 1));
  const int left = std::clamp(rect.left, area.left, area.right - width);
  const int top = std::clamp(rect.top, area.top, area.bottom - height);
  return {left, top, left + width, top + height};
}

ScreenRect Centred(const ScreenRect& area, int width, int height) {
  const int left = area.left + (area.Width() - width) / 2;
  const int top = area.top + (area.Height() - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace

ScreenRect FitOnScreens(const ScreenRect& rect, const std::vector<ScreenRect>& screens,
                        const ScreenRect& primary) {
  // The strip along the window's top, where its title bar is: the user must be able to grab it.
  const int titleHeight = 24;
  for (const ScreenRect& s : screens) {
    // w and h are the overlap of the title strip with screen s. A window whose top is at 500, on a
    // screen ending at 510, overlaps only 10 rows and is skipped.
    const int w = std::min(rect.right, s.right) - std::max(rect.left, s.left);
    const int h = std::min(rect.top + titleHeight, s.bottom) - std::max(rect.top, s.top);
    if (w < 32 || h < 16) continue;
    return ClipInto(rect, s);
  }
  // No screen qualifies: the size is capped to the primary screen, so the centred rectangle stays
  // inside it.
  const int width = std::min(std::max(rect.Width(), 1), primary.Width());
  const int height = std::min(std::max(rect.Height(), 1), primary.Height());
  return Centred(primary, width, height);
}

std::optional<ScreenRect> RestoredRect(const ScreenRect& saved,
                                       const std::vector<ScreenRect>& screens,
                                       const ScreenRect& primary) {
  const auto inRange = [](int v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; };
  // The width is checked apart from the edges: edges at -30000 and 30000 are each in range but
  // span 60000.
  if (!inRange(saved.left) || !inRange(saved.top) || !inRange(saved.right) ||
      !inRange(saved.bottom) || saved.Width() <= 0 || saved.Height() <= 0 ||
      saved.Width() > kMaxCoordinate || saved.Height() > kMaxCoordinate)
    return std::nullopt;
  return FitOnScreens(saved, screens, primary);
}

ScreenRect ClientInsideArea(const ScreenRect& client, const ScreenRect& frame,
                            const ScreenRect& area) {
  const ScreenRect fitted = ClipInto(frame, area);
  // Each client edge keeps its distance to the frame edge. Frame {0,0,1000,800}, client
  // {8,30,992,792} and area {0,0,900,700} give {8,30,892,692}.
  return {fitted.left + client.left - frame.left, fitted.top + client.top - frame.top,
          fitted.right - (frame.right - client.right),
          fitted.bottom - (frame.bottom - client.bottom)};
}

namespace {

ScreenRect Scaled(const ScreenRect& r, double factor) {
  // Each edge is rounded on its own, so a size can grow by one: at ratio 1.5, {0,0,101,101}
  // becomes {0,0,152,152}.
  const auto edge = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
  return {edge(r.left), edge(r.top), edge(r.right), edge(r.bottom)};
}

}  // namespace

ScreenRect ToDevicePixels(const ScreenRect& logical, double ratio) {
  return ratio > 0 ? Scaled(logical, ratio) : logical;
}

ScreenRect ToLogicalPixels(const ScreenRect& device, double ratio) {
  return ratio > 0 ? Scaled(device, 1.0 / ratio) : device;
}

ScreenRect DefaultPlacement(const ScreenRect& available, int toolbarRowWidth) {
  const int areaWidth = std::max(available.Width(), 1);
  const int areaHeight = std::max(available.Height(), 1);
  // Example: area {0,0,1920,1080} with a 1400-pixel toolbar row gives 1400 x 720, centred at
  // {260,180,1660,900}.
  const int width = std::min(std::max(areaWidth * 2 / 3, toolbarRowWidth), areaWidth);
  const int height = std::max(areaHeight * 2 / 3, 1);
  return Centred(available, width, height);
}

}  // namespace tvl
