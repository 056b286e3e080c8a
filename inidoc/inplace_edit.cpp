/*
 * Decides which in-place editor each column gets and which list its combo holds. Also turns the
 * platform's font families into a list of plain names and checks point sizes. ComboRefill judges
 * by the combo's entry count whether ComboEntries must refill it.
 */
#include "inidoc/inplace_edit.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "inidoc/gnrl_document.h"
#include "inidoc/gnrl_view_logic.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {

InPlaceEditorKind EditorOfColumn(int col) {
  switch (col) {
    case CTVLResGNRLDoc::kColFont:
    case CTVLResGNRLDoc::kColStyle:
      return InPlaceEditorKind::Combo;
    case CTVLResGNRLDoc::kColPoint:
    case CTVLResGNRLDoc::kColValue:
      return InPlaceEditorKind::Edit;
    default:
      return InPlaceEditorKind::None;
  }
}

// The entry count tells which list the combo holds. A font column with fewer than three entries
// gets the fonts; a style column that is empty or has more than two gets the styles. E.g. 2
// entries gives Fonts for the font column and no refill for the style column.
std::optional<ComboList> ComboRefill(int col, int count) {
  if (col == CTVLResGNRLDoc::kColFont && count < 3) return ComboList::Fonts;
  if (col == CTVLResGNRLDoc::kColStyle && (count == 0 || count > 2)) return ComboList::Styles;
  return std::nullopt;
}

std::vector<std::string> ComboEntries(ComboList list, const std::vector<std::string>& fonts) {
  // The font list is supplied by the caller; the styles are the two resource strings, regular
  // first.
  if (list == ComboList::Fonts) return fonts;
  return {LoadResString(IDS_STYLE_REGULAR), LoadResString(IDS_STYLE_BOLD)};
}

std::vector<std::string> PlainFontFamilies(const std::vector<std::string>& families) {
  static constexpr std::string_view kGenericAliases[] = {
      "sans serif", "sans-serif", "sans", "serif", "monospace", "mono", "cursive", "fantasy",
      "system-ui", "system ui", "emoji", "math", "fangsong", "ui-sans-serif", "ui-serif",
      "ui-monospace", "ui-rounded"};
  std::vector<std::string> out;
  std::set<std::string> seen;
  // Each name is a copy, so cutting the foundry and trimming never touch the caller's list.
  for (std::string name : families) {
    // A family that several foundries make carries the foundry: "Family [Foundry]".
    if (!name.empty() && name.back() == ']') {
      const std::size_t open = name.rfind(" [");
      if (open != std::string::npos) name.erase(open);
    }
    name = std::string(TrimBlanks(name));
    if (name.empty()) continue;
    const std::string folded = FoldCase(name);
    if (std::find(std::begin(kGenericAliases), std::end(kGenericAliases), folded) !=
        std::end(kGenericAliases))
      continue;
    // Duplicates are found on the folded name and the first spelling is kept; e.g. "Arial
    // [Monotype]" followed by "arial" gives a single "Arial".
    if (seen.insert(folded).second) out.push_back(std::move(name));
  }
  // A stable sort that ignores case gives the final order.
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
  });
  return out;
}

int FindComboEntry(const std::vector<std::string>& entries, std::string_view text) {
  // Returns the index of the first entry that matches ignoring case, or -1 when none does.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (EqualNoCase(entries[i], text)) return static_cast<int>(i);
  return -1;
}

bool IsPointSizeAllowed(std::string_view text) {
  // The size is the integer LeadingInt reads from the text, checked against kMinPointSize and
  // kMaxPointSize inclusive.
  const int size = LeadingInt(text);
  return size >= kMinPointSize && size <= kMaxPointSize;
}

}  // namespace tvl
