// The logic of the main frame's services to the views and documents: the one-item clipboard, the
// run-time options, the new-type switch, the find box's list of recent texts and the size list of
// the font toolbar. The main frame (app/main_frame.cpp) holds one and shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csf/item_place.h"
#include "csf/res_item.h"

namespace tvl {

// The point sizes of the size box 1048: 8 to 12, every second size to 28, then 36 and 48.
inline constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
// The find box keeps this many recent texts.
inline constexpr std::size_t kFindHistorySize = 10;

// The find box's list after `text` (already trimmed) was entered: the box adds the text unless an
// entry equal to it ignoring case is there; then, when the list holds more than one entry, the
// text goes first, the entry it matched is dropped, and the list keeps its first ten entries.
std::vector<std::string> UpdateFindList(const std::vector<std::string>& list,
                                        const std::string& text);

// Whether a pane's text holds anything but white space.
bool HasVisibleText(std::string_view text);

class MainFrameServices {
 public:
  // The item clipboard: one CResItem at most, copied by value.
  void SetClipItem(const CResItem& item);
  // False, `out` unchanged, when the clipboard is empty; the clipboard keeps its item.
  bool GetClipItem(CResItem* out) const;
  void ClearClipItem();
  bool IsClipFull() const { return m_bClipFull; }
  // Where the item was copied from: kept with it until the next SetClipItem or ClearClipItem;
  // ignored while the clipboard is empty.
  void SetClipPlace(const ItemPlace& place) {
    if (m_clipItem) m_clipPlace = place;
  }
  std::optional<ItemPlace> GetClipPlace() const { return m_clipPlace; }

  // The options of commands 32801 (find by name) and 32800 (automatic traditional conversion):
  // both on at every start, never saved.
  bool IsFindByName() const { return m_bFindByName; }
  bool IsAutoTraditional() const { return m_bAutoTraditional; }
  void ToggleFindByName() { m_bFindByName = !m_bFindByName; }
  void ToggleAutoTraditional() { m_bAutoTraditional = !m_bAutoTraditional; }

  // The new-type switch (command 32778), set by the string-table view that last got the focus.
  bool IsNewTypeEnabled() const { return m_bNewTypeEnabled; }
  void SetNewTypeEnabled(bool enabled) { m_bNewTypeEnabled = enabled; }

 private:
  bool m_bNewTypeEnabled = false;
  bool m_bClipFull = false;
  std::optional<CResItem> m_clipItem;
  std::optional<ItemPlace> m_clipPlace;
  bool m_bFindByName = true;
  bool m_bAutoTraditional = true;
};

}  // namespace tvl
