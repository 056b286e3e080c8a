#include "inidoc/inplace_edit.h"

#include "inidoc/gnrl_document.h"
#include "platform/resources.h"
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

std::optional<ComboList> ComboRefill(int col, int count) {
  if (col == CTVLResGNRLDoc::kColFont && count < 3) return ComboList::Fonts;
  if (col == CTVLResGNRLDoc::kColStyle && (count == 0 || count > 2)) return ComboList::Styles;
  return std::nullopt;
}

std::vector<std::string> ComboEntries(ComboList list, const std::vector<std::string>& fonts) {
  if (list == ComboList::Fonts) return fonts;
  return {LoadResString(IDS_STYLE_REGULAR), LoadResString(IDS_STYLE_BOLD)};
}

int FindComboEntry(const std::vector<std::string>& entries, std::string_view text) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (EqualNoCase(entries[i], text)) return static_cast<int>(i);
  return -1;
}

bool IsPointSizeAllowed(std::string_view text) {
  const int size = LeadingInt(text);
  return size >= kMinPointSize && size <= kMaxPointSize;
}

}  // namespace tvl
