/*
 * Saves and loads the main window's placement, and reads the menu show delay stored under Control
 * Panel\Desktop, each through a short-lived registry wrapper.
 */
#include "settings/kit_settings.h"

#include <algorithm>

#include "platform/profile.h"

namespace tvl {
namespace {

constexpr std::string_view kPlacementComponent = "WindowPlacement";
constexpr std::string_view kDesktopKeyPath = "Control Panel\\Desktop";

}  // namespace

bool SaveWindowPlacement(const WindowPlacement& placement) {
  CTVLPRegistryHolder holder;
  // A writable wrapper on the current user's root; CreateKey sets the path that the three writes
  // go to.
  CTVLPRegistry& reg = holder.Create(false, false);
  if (!reg.CreateKey(GetSectionKeyPath(kPlacementComponent))) return false;
  const bool rect = reg.WriteRect("MainWindowRect", placement.normalRect);
  // Each write is made even if an earlier one failed, and the result is true only when all three
  // succeeded.
  const bool flags = reg.WriteInt("Flags", placement.flags);
  const bool show = reg.WriteInt("ShowCmd", placement.showCmd);
  return rect && flags && show;
}

bool LoadWindowPlacement(WindowPlacement& out) {
  CTVLPRegistryHolder holder;
  CTVLPRegistry& reg = holder.Create(false, true);
  if (!reg.Open(GetSectionKeyPath(kPlacementComponent))) return false;
  // Read into a local so `out` changes only when all three values are found.
  WindowPlacement placement;
  if (!reg.ReadRect("MainWindowRect", placement.normalRect) ||
      !reg.ReadInt("Flags", placement.flags) || !reg.ReadInt("ShowCmd", placement.showCmd)) {
    return false;
  }
  out = placement;
  return true;
}

int LoadMenuShowDelay() {
  CTVLPRegistryHolder holder;
  CTVLPRegistry& reg = holder.Create(false, true);
  std::string text;
  int delay;
  if (!reg.Open(kDesktopKeyPath) || !reg.ReadString("MenuShowDelay", text) ||
      !ParseProfileInt(text, delay)) {
    return kDefaultMenuShowDelay;
  }
  // E.g. -20 gives 0 and 9000 gives 5000.
  return std::clamp(delay, 0, kMaxMenuShowDelay);
}

}  // namespace tvl
