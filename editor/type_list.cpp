#include "editor/type_list.h"

#include <algorithm>

#include "csf/resource_doc.h"
#include "editor/res_list.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "settings/settings_store.h"

namespace tvl {
namespace {

constexpr std::string_view kNewTypeDefault = "NewType";
constexpr std::string_view kOtherType = "Other";

void Warn(unsigned textId, const std::string& arg) {
  ShowMessage(Format(LoadResString(textId), arg), LoadResString(IDS_CAPTION_WARNING),
              MbIcon::Warning);
}

std::vector<std::string> SortedKeys(const std::vector<std::string>& types) {
  std::vector<std::string> keys;
  keys.reserve(types.size());
  for (const auto& t : types) keys.push_back(TypeKey(t));
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

std::vector<TypeEntry> MakeTypeEntries(const std::vector<std::string>& types) {
  std::vector<TypeEntry> entries;
  entries.reserve(types.size());
  for (const auto& type : types) entries.push_back({UpperCase(TypeDisplayName(type)), type});
  std::stable_sort(entries.begin(), entries.end(), [](const TypeEntry& a, const TypeEntry& b) {
    return CompareNoCase(a.text, b.text) < 0;
  });
  return entries;
}

TypeList::~TypeList() { Detach(); }

bool TypeList::Attach(CTVLResEditorDoc* doc, ResList* view) {
  if (!doc || !view) return false;
  if (!doc_) {
    doc_ = doc;
    view_ = view;
    doc_->AddObserver(this);
    if (!view_->GetDocument()) view_->SetDocument(doc_);
  }
  FillEntries();
  view_->SetTypeCount(static_cast<int>(entries_.size()));
  if (!entries_.empty()) {
    SetCurSel(0);
    UpdateItemList();
  } else {
    view_->Clear();
  }
  return true;
}

void TypeList::Detach() {
  if (doc_) doc_->RemoveObserver(this);
  doc_ = nullptr;
  view_ = nullptr;
}

void TypeList::FillEntries() {
  entries_ = doc_ ? MakeTypeEntries(doc_->GetTypes()) : std::vector<TypeEntry>{};
  curSel_ = -1;
  if (observer_) observer_->OnEntriesReset();
}

void TypeList::SetCurSel(int index) {
  curSel_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
  if (observer_) observer_->OnCurSelChanged(curSel_);
}

void TypeList::UpdateItemList(std::optional<std::string_view> label, bool openEditor) {
  if (entries_.empty() || curSel_ < 0) return;
  if (!doc_ || !view_) return;
  view_->FillList(entries_[static_cast<std::size_t>(curSel_)].type, label, openEditor);
  if (observer_) observer_->OnItemsShown();
}

int TypeList::EntryOfType(std::string_view type) const {
  const std::string key = TypeKey(type);
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (TypeKey(entries_[i].type) == key) return static_cast<int>(i);
  return -1;
}

bool TypeList::ShowItemAt(int pos, bool openEditor) {
  if (!doc_ || !view_ || pos < 0 || pos >= doc_->GetItemCount()) return false;
  const std::string_view type = ItemType(doc_->GetItems()[static_cast<std::size_t>(pos)].m_strName);
  int entry = EntryOfType(type);
  if (entry < 0) {
    FillEntries();
    view_->SetTypeCount(static_cast<int>(entries_.size()));
    entry = EntryOfType(type);
    if (entry < 0) return false;
  }
  const std::string& entryType = entries_[static_cast<std::size_t>(entry)].type;
  // Within the type already shown the rows stand: moving the selection is enough.
  const auto& shown = view_->ShownType();
  const bool sameType = entry == curSel_ && shown && *shown == entryType;
  if (!sameType || !view_->SelectPosition(pos, openEditor)) {
    SetCurSel(entry);
    view_->FillListAt(entryType, pos, openEditor);
  }
  if (observer_) observer_->OnItemsShown();
  return true;
}

void TypeList::RefreshTypeList(bool selectFirst) {
  if (!doc_) return;
  FillEntries();
  if (view_) view_->SetTypeCount(static_cast<int>(entries_.size()));
  if (!selectFirst) return;
  if (entries_.empty()) {
    if (view_) view_->Clear();
    return;
  }
  SetCurSel(0);
  UpdateItemList();
}

void TypeList::OnSelChange(int index) {
  SetCurSel(index);
  UpdateItemList();
}

namespace {

// The label of a new type's first item from the texts typed, or the warning that refuses the type
// itself (0 when none).
struct NewTypeLabel {
  std::string typeText;
  std::string label;
  unsigned refusal = 0;
};

NewTypeLabel MakeNewTypeLabel(const CTVLResEditorDoc& doc, std::string_view typed,
                              std::string_view itemName) {
  NewTypeLabel out;
  out.typeText = TrimBlanks(typed);
  const std::string name(TrimBlanks(itemName));
  if (out.typeText.empty()) out.typeText = kOtherType;
  // The label is "<type>:<name>"; a ':' in the type would end the type early and put the item
  // into another type.
  if (out.typeText.find(':') != std::string::npos) {
    out.refusal = IDS_NEWTYPE_COLON;
    return out;
  }
  for (const auto& type : doc.GetTypes()) {
    if (EqualNoCase(TypeDisplayName(type), out.typeText)) {
      out.refusal = IDS_NEWTYPE_EXISTS;
      return out;
    }
  }
  // "Other", in any letter case, is the type of labels without a separator.
  const bool other = EqualNoCase(out.typeText, kOtherType);
  out.label = other ? name : out.typeText + ":" + name;
  return out;
}

}  // namespace

void TypeList::NewType(IItemNamePrompt& prompt) {
  if (!doc_) return;
  ItemNameForm form;
  form.m_strCaption = LoadResString(IDS_NEWTYPE_CAPTION);
  form.m_bNewTypeMode = 1;
  form.m_strTypeName = kNewTypeDefault;
  // The label is tested where it is typed: a refused one keeps the dialog open. A type the
  // warnings refuse closes it, and the warning follows.
  form.onAccept = [this](const std::string& itemName, const std::string& typeName) {
    const NewTypeLabel made = MakeNewTypeLabel(*doc_, typeName, itemName);
    return made.refusal != 0 || RefuseLabel(*doc_, made.label, -1, DecodeForDisplay(made.label)) ==
                                    LabelProblem::None;
  };
  if (!prompt.Run(form)) return;

  const NewTypeLabel made = MakeNewTypeLabel(*doc_, form.m_strTypeName, form.m_strItemName);
  if (made.refusal != 0) {
    Warn(made.refusal, made.typeText);
    return;
  }
  const std::string& label = made.label;
  // A name that brings its own separator may put the label into a type the table has, whatever
  // type text was typed: a label that type already holds (letter case aside) is not added twice.
  // Passed at OK already; asked again for a stand-in of the dialog that ends without pressing it.
  if (RefuseLabel(*doc_, label, -1, DecodeForDisplay(label)) != LabelProblem::None) return;

  CResItem item;
  item.m_strName = label;
  item.AppendValue(std::string());
  item.m_nOp = ITEM_APPEND;
  item.m_nPos = doc_->GetItemCount();
  if (doc_->ApplyItemOp(item) < 0) return;
  doc_->UpdateAllViews();

  // The entries come from the document, so the new one stands for the type the label really
  // belongs to; the editor opens on the new item's own row.
  FillEntries();
  if (view_) view_->SetTypeCount(static_cast<int>(entries_.size()));
  ShowItemAt(doc_->GetItemCount() - 1, true);
}

bool TypeList::EntriesMatchDocument() const {
  const auto& types = doc_->GetTypes();
  if (types.size() != entries_.size()) return false;
  std::vector<std::string> shown;
  shown.reserve(entries_.size());
  for (const auto& e : entries_) shown.push_back(e.type);
  return SortedKeys(types) == SortedKeys(shown);
}

void TypeList::OnDocumentChanged(Document&, int) {
  if (!doc_ || !view_) return;
  if (!EntriesMatchDocument()) {
    std::optional<std::string> selected;
    if (curSel_ >= 0) selected = entries_[static_cast<std::size_t>(curSel_)].type;
    FillEntries();
    view_->SetTypeCount(static_cast<int>(entries_.size()));
    if (selected) {
      const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const TypeEntry& e) {
        return EqualNoCase(e.type, *selected);
      });
      if (it != entries_.end()) SetCurSel(static_cast<int>(it - entries_.begin()));
    }
  }
  if (entries_.empty()) {
    view_->Clear();
    return;
  }
  // The shown type again, keeping the selection; a type that is gone gives way to the first.
  const auto& shown = view_->ShownType();
  if (shown && doc_->FindTypePosition(*shown, false) >= 0) {
    view_->Refill();
    return;
  }
  if (curSel_ < 0) SetCurSel(0);
  UpdateItemList();
}

void TypeList::LoadLayout() {
  const CTVLPWorkspace* ws = CTVLPWorkspace::Current();
  flags_ = ParseTypeBarLayout(ws ? ws->ReadTypeBarString() : std::string("TypeBar:"));
}

void TypeList::SaveLayout(const TypeBarLayout& layout) const {
  if (CTVLPWorkspace* ws = CTVLPWorkspace::Current())
    ws->WriteKeyValueString(FormatTypeBarLayout(layout));
}

}  // namespace tvl
