// The values the UI keeps through the registry wrapper in this program: the main window's
// placement, and the menu show delay it reads from [Control Panel].
#pragma once

#include "settings/registry.h"

namespace tvl {

inline constexpr int kShowNormal = 1;     // show command of a window in its normal position
inline constexpr int kShowMaximized = 3;  // show command of a maximised window

struct WindowPlacement {
  StoreRect normalRect;  // the normal-position rectangle, in screen coordinates
  int flags = 0;
  int showCmd = kShowNormal;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// "MainWindowRect", "Flags" and "ShowCmd" under "TVLSETING\WindowPlacement\" (section
// [TVLSETING]). Loading succeeds only when all three are found; `out` is unchanged otherwise.
bool SaveWindowPlacement(const WindowPlacement& placement);
bool LoadWindowPlacement(WindowPlacement& out);

// The submenu show delay in milliseconds: "MenuShowDelay" under "Control Panel\Desktop" (section
// [Control Panel]) as a number, at most 5000 (a negative number counts as 0); 500 when the value
// is missing or not a number.
inline constexpr int kDefaultMenuShowDelay = 500;
inline constexpr int kMaxMenuShowDelay = 5000;
int LoadMenuShowDelay();

}  // namespace tvl
