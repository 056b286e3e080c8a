/*
 * Writes the type pane's layout as fixed-width digit fields after "TypeBar:" and reads back only
 * the visible and auto-hide flags.
 */
#include "editor/type_bar_layout.h"

#include "platform/format.h"

namespace tvl {
namespace {

// Two rectangles of four 6-digit fields (48), three 12-digit fields (36) and four flag digits: 48
// + 36 + 4 = 88.
constexpr std::size_t kFullLayoutLength = 88;

std::string FormatRect(const PaneRect& r) {
  return Format("%06d%06d%06d%06d", r.left, r.right, r.top, r.bottom);
}

// Any digit from 1 to 9 reads as set; '0' and any non-digit read as clear.
bool DigitFlag(char c) { return c >= '0' && c <= '9' && c != '0'; }

}  // namespace

std::string FormatTypeBarLayout(const TypeBarLayout& l) {
  return Format("TypeBar:%s%s%012i%012i%012i%d%d%d%d", FormatRect(l.floatRect),
                FormatRect(l.dockedRect), l.alignment, l.row, l.mruWidth, l.floating ? 1 : 0,
                l.visible ? 1 : 0, l.autoHide ? 1 : 0, l.autoHide ? 1 : 0);
}

TypeBarFlags ParseTypeBarLayout(std::string_view stored) {
  if (const auto colon = stored.find(':'); colon != std::string_view::npos)
    stored.remove_prefix(colon + 1);
  TypeBarFlags flags;
  if (stored.size() < kFullLayoutLength) return flags;
  // The four flag digits end the value: floating, visible, auto-hide, auto-hide.
  const std::size_t n = stored.size();
  // With trailing flags "0110", n-3 gives visible (1) and n-2 the first auto-hide digit (1).
  flags.visible = DigitFlag(stored[n - 3]);
  flags.autoHide = DigitFlag(stored[n - 2]);
  return flags;
}

}  // namespace tvl
