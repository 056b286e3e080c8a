// Where the main window goes at start-up: the saved placement, kept on the screen it lands on,
// or the first-run placement.
#pragma once

#include <optional>
#include <vector>

namespace tvl {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// The saved rectangle as the window takes it: it lands on the first of `screens` that holds a
// usable part of its title bar's strip (at least 32 x 16 pixels), or else on `primary`, centred;
// either way it is clipped to that screen's available area (shrunk to fit, then moved inside).
ScreenRect FitOnScreens(const ScreenRect& rect, const std::vector<ScreenRect>& screens,
                        const ScreenRect& primary);

// The saved rectangle fitted as above, or nothing when the value is damaged: empty, inverted, or
// beyond the coordinates a window system can hold.
std::optional<ScreenRect> RestoredRect(const ScreenRect& saved,
                                       const std::vector<ScreenRect>& screens,
                                       const ScreenRect& primary);

// The window's own rectangle (`client`) for which its whole window, frame and title bar
// included, lies inside `area`: `frame` is where the frame is now around `client`; it is shrunk
// to fit the area, then moved inside it, and keeps its borders' widths.
ScreenRect ClientInsideArea(const ScreenRect& client, const ScreenRect& frame,
                            const ScreenRect& area);

// The placement is kept in device pixels, the window system works in logical ones: at a screen's
// device-pixel ratio (the scale factor) each edge is multiplied, respectively divided, so the
// window keeps its size on the screen whatever the scale factor of the run that saved it.
ScreenRect ToDevicePixels(const ScreenRect& logical, double ratio);
ScreenRect ToLogicalPixels(const ScreenRect& device, double ratio);

// The first-run placement on a screen's available area: two thirds of it each way, wider where
// the toolbar row needs `toolbarRowWidth`, never larger than the area; centred.
ScreenRect DefaultPlacement(const ScreenRect& available, int toolbarRowWidth);

}  // namespace tvl
