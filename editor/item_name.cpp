/*
 * Holds the logic of the item-name dialog and the one label test shared by every path that names
 * an item. The form's mode follows from its caption and new-type flag, and InitDialog turns that
 * mode into a Layout. OnOK trims the name, refuses an empty one with a mode-specific message, and
 * otherwise defers to onAccept.
 */
#include "editor/item_name.h"

#include <algorithm>

#include "csf/resource_doc.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {

// An empty caption means find-by-name, whatever m_bNewTypeMode holds.
ItemNameForm::Mode ItemNameForm::GetMode() const {
  if (m_strCaption.empty()) return Mode::FindByName;
  return m_bNewTypeMode ? Mode::NewType : Mode::FindContent;
}

ItemNameForm::Layout ItemNameForm::InitDialog() {
  Layout l;
  switch (GetMode()) {
    case Mode::NewType:
      l.caption = m_strCaption;
      l.okText = LoadResString(IDS_NEWTYPE_OK);
      l.comboVisible = false;
      l.typeEditVisible = true;
      l.typeText = m_strTypeName;
      l.focusTypeText = true;
      break;
    case Mode::FindContent:
      l.caption = m_strCaption;
      l.nameLabel = LoadResString(IDS_FIND_CONTENT_LABEL);
      l.comboEnabled = false;
      break;
    case Mode::FindByName: {
      // Every piece ends with a tab; the combo sorts its entries as the type list does, so the
      // indexes of both agree.
      std::string_view rest = m_strTypeList;
      // For "A\tB\t", this yields "A" and "B", and the loop stops on the empty rest. "A\tB" ends
      // at npos after "B", and an empty list yields no entry.
      while (!rest.empty()) {
        const auto tab = rest.find('\t');
        l.entries.emplace_back(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
      }
      // A stable sort keeps entries that differ only in letter case in their given order.
      std::stable_sort(l.entries.begin(), l.entries.end(),
                       [](const std::string& a, const std::string& b) {
                         return CompareNoCase(a, b) < 0;
                       });
      if (m_nTypeSel == -1) m_nTypeSel = 0;
      // A selection past the last entry shows none (-1), while m_nTypeSel keeps its value.
      l.selected = m_nTypeSel < static_cast<int>(l.entries.size()) ? m_nTypeSel : -1;
      break;
    }
  }
  return l;
}

bool ItemNameForm::OnOK(const std::string& itemName, const std::string& typeName) {
  m_strItemName = TrimBlanks(itemName);
  m_strTypeName = typeName;
  nameRefused = false;
  if (!m_strItemName.empty()) {
    // Without a hook the name is accepted. nameRefused is set only when a hook exists and returns
    // false.
    nameRefused = onAccept && !onAccept(m_strItemName, m_strTypeName);
    return !nameRefused;
  }
  // The empty-name text depends on the mode; nameRefused stays false here.
  const unsigned text = GetMode() == Mode::NewType ? IDS_NEWTYPE_NAME_EMPTY : IDS_FIND_NAME_EMPTY;
  ShowMessage(LoadResString(text), LoadResString(IDS_CAPTION_ERROR), MbIcon::Error);
  return false;
}

void ShowLabelExists(const std::string& name) {
  ShowMessage(Format(LoadResString(IDS_ITEM_NAME_EXISTS), name), LoadResString(IDS_CAPTION_ERROR),
              MbIcon::Error);
}

LabelProblem RefuseLabel(const CTVLResEditorDoc& doc, std::string_view full, int self,
                         const std::string& shown) {
  // The item's own label in other letter case passes at once, skipping the length test too.
  if (self >= 0 && self < doc.GetItemCount() &&
      EqualNoCase(doc.GetItems()[static_cast<std::size_t>(self)].m_strName, full))
    return LabelProblem::None;
  // Length is checked first, so a label that is both too long and taken reports TooLong only.
  if (!LabelFits(full)) {
    CTVLResEditorDoc::ShowLabelTooLong(full);
    return LabelProblem::TooLong;
  }
  if (doc.FindLabel(full, self) >= 0) {
    // The message names the caller's shown form of the name, not the raw label bytes.
    ShowLabelExists(shown);
    return LabelProblem::Taken;
  }
  return LabelProblem::None;
}

}  // namespace tvl
