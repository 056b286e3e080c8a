/*
 * Keeps the find box's list of recent texts and the one-item clipboard. The item and the place it
 * was copied from go together, so setting or clearing the item always drops the place.
 */
#include "app/main_frame_services.h"

#include <algorithm>

#include "platform/text.h"

namespace tvl {
std::vector<std::string> UpdateFindList(const std::vector<std::string>& list,
                                        const std::string& text) {
  std::vector<std::string> out = list;
  const auto same = [&text](const std::string& e) { return EqualNoCase(e, text); };
  if (std::none_of(out.begin(), out.end(), same)) out.push_back(text);
  // A list of one entry is returned unchanged, so a lone entry that matched ignoring case keeps
  // its old spelling. Longer lists take the new spelling first: {"Abc","def"} with "abc" gives
  // {"abc","def"}.
  if (out.size() <= 1) return out;
  const auto k = std::find_if(out.begin(), out.end(), same);
  std::vector<std::string> reordered{text};
  for (auto it = out.begin(); it != out.end(); ++it)
    if (it != k) reordered.push_back(*it);
  if (reordered.size() > kFindHistorySize) reordered.resize(kFindHistorySize);
  return reordered;
}

bool HasVisibleText(std::string_view text) {
  return !TrimBlanks(text).empty();
}

void MainFrameServices::SetClipItem(const CResItem& item) {
  if (m_clipItem) {
    m_clipItem->Assign(item);
  } else {
    m_clipItem.emplace();
    m_clipItem->Assign(item);
  }
  // A new item's origin is unknown until SetClipPlace follows it.
  m_clipPlace.reset();
  m_bClipFull = true;
}

bool MainFrameServices::GetClipItem(CResItem* out) const {
  if (!m_clipItem || !out) return false;
  *out = *m_clipItem;
  return true;
}

void MainFrameServices::ClearClipItem() {
  m_clipItem.reset();
  m_clipPlace.reset();
  m_bClipFull = false;
}

}  // namespace tvl
