#include "editor/item_commands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "csf/resource_doc.h"
#include "editor/item_edit.h"
#include "editor/item_name.h"
#include "editor/paste_content.h"
#include "editor/res_list.h"
#include "platform/command.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

constexpr std::string_view kNewItemName = "NewItem";
// The CSF version whose labels may have their values added, deleted, moved and pasted.
constexpr int kMultiValueVersion = 2;

}  // namespace

ItemCommands::ItemCommands(ResList& list, IItemCommandHost& host) : list_(list), host_(host) {
  list_.onEditItem = [this](int row) { EditItem(row); };
}

ItemCommands::~ItemCommands() { list_.onEditItem = nullptr; }

void ItemCommands::Register(CommandMap& map) {
  const auto whenSelected = [this](CommandUi& ui) { ui.enabled = CanModify(); };
  map.On(ID_ITEM_MODIFY, [this] { OnModify(); }, whenSelected);
  map.On(ID_ITEM_NEW, [this] { OnNewItem(); },
         [this](CommandUi& ui) { ui.enabled = CanNewItem(); });
  map.On(ID_ITEM_DELETE, [this] { OnDelete(); }, whenSelected);
  map.On(ID_EDIT_COPY, [this] { OnCopy(); }, whenSelected);
  map.On(ID_EDIT_CUT, [this] { OnCut(); }, whenSelected);
  map.On(ID_EDIT_PASTE, [this] { OnPaste(); }, [this](CommandUi& ui) { ui.enabled = CanPaste(); });
  map.On(ID_PASTE_CONTENT, [this] { OnPasteContent(); },
         [this](CommandUi& ui) { ui.enabled = CanPasteContent(); });
  map.On(ID_SORT, [this] { OnSort(); }, [this](CommandUi& ui) {
    ui.enabled = true;
    ui.checked = m_bSort;
  });
  map.On(ID_EDIT_UNDO, [this] { OnUndo(); }, [this](CommandUi& ui) { ui.enabled = CanUndo(); });
  map.On(ID_EDIT_REDO, [this] { OnRedo(); }, [this](CommandUi& ui) { ui.enabled = CanRedo(); });
}

// ---- enabling rules ----

bool ItemCommands::CanModify() const { return list_.HasSelection(); }
bool ItemCommands::CanNewItem() const {
  const CTVLResEditorDoc* doc = Doc();
  return doc && doc->IsLoaded();
}
bool ItemCommands::CanPaste() const { return host_.IsClipFull(); }
bool ItemCommands::CanPasteContent() const { return list_.HasSelection() && host_.IsClipFull(); }
bool ItemCommands::CanUndo() const {
  const CTVLResEditorDoc* doc = Doc();
  return doc && doc->CanUndo();
}
bool ItemCommands::CanRedo() const {
  const CTVLResEditorDoc* doc = Doc();
  return doc && doc->CanRedo();
}

// ---- helpers ----

CTVLResEditorDoc* ItemCommands::Doc() const { return list_.GetDocument(); }

NormalizedValue ItemCommands::NormalizeValue(std::string_view value, bool forced) const {
  return tvl::NormalizeValue(value, forced, host_.IsAutoTraditional(), host_.GetConversionTable());
}

std::string ItemCommands::TypePrefix() const {
  const auto& shown = list_.ShownType();
  if (!shown) return {};
  if (const CTVLResEditorDoc* doc = Doc()) {
    for (const auto& type : doc->GetTypes())
      if (EqualNoCase(type, *shown)) return type;
  }
  return *shown;
}

std::optional<CResItem> ItemCommands::SelectedStoredItem() const {
  CResItem shown;
  if (!list_.GetSelectedItem(shown)) return std::nullopt;
  // The list hands out the current value in display form; commands work on the stored values.
  return Doc()->GetItems()[static_cast<std::size_t>(shown.m_nPos)];
}

std::vector<std::string> ItemCommands::KeyTexts() const {
  std::vector<std::string> keys;
  keys.reserve(list_.Keys().size());
  for (const ResKey& key : list_.Keys()) keys.push_back(list_.KeyText(key));
  return keys;
}

void ItemCommands::ShowType(std::optional<std::string_view> label) {
  if (!list_.ShownType()) return;
  // A copy: the fill replaces the list's own record of the shown type.
  const std::string type = *list_.ShownType();
  list_.FillList(type, label);
}

void ItemCommands::ShowItem(int pos) {
  if (pos >= 0 && host_.ShowItem(pos)) return;
  // Without a type pane the list shows the item when it belongs to the shown type.
  const CTVLResEditorDoc* doc = Doc();
  if (!doc || !list_.ShownType()) return;
  const std::string type = *list_.ShownType();
  if (pos >= 0 && pos < doc->GetItemCount() &&
      EqualNoCase(ItemType(doc->GetItems()[static_cast<std::size_t>(pos)].m_strName), type))
    list_.FillListAt(type, pos);
  else
    list_.FillList(type);
}

LabelProblem ItemCommands::RefuseLabel(std::string_view full, int self,
                                       const std::string& shown) const {
  const CTVLResEditorDoc* doc = Doc();
  return doc ? tvl::RefuseLabel(*doc, full, self, shown) : LabelProblem::None;
}

int ItemCommands::InsertNew(CResItem request) {
  CTVLResEditorDoc* doc = Doc();
  if (!doc) return -1;
  // One label to the games whatever its letter case: never a second one; and none the save
  // would refuse.
  if (RefuseLabel(request.m_strName, -1, DecodeForDisplay(request.m_strName)) !=
      LabelProblem::None)
    return -1;
  int pos = -1;
  if (doc->FindTypePosition(request.m_strName, true) < 0) {
    // The name makes a type the table does not have yet: appended, which registers it.
    pos = doc->GetItemCount();
    request.m_nOp = ITEM_APPEND;
    request.m_nPos = pos;
    if (doc->ApplyItemOp(std::move(request)) < 0) pos = -1;
  } else {
    request.m_nOp = ITEM_INSERT;
    pos = doc->ApplyItemOp(std::move(request));
  }
  if (pos >= 0) doc->UpdateAllViews();
  return pos;
}

// ---- modify and new item ----

void ItemCommands::NormalizeTypedValues(const ItemEditForm& form, CResItem& request,
                                        bool crSetsWide) const {
  // Only what was typed is normalised: a value left alone (a pasted one included) keeps its
  // bytes, the carriage returns the table holds in it included.
  for (int i = 0; i < request.GetValueCount(); ++i) {
    if (static_cast<std::size_t>(i) >= form.m_aModified.size() ||
        !form.m_aModified[static_cast<std::size_t>(i)])
      continue;
    const std::string& typed = request.GetValue(i);
    NormalizedValue n = NormalizeValue(crSetsWide ? typed : RemoveCr(typed), false);
    request.SetWide(n.wide, i);
    request.SetValue(std::move(n.text), i);
  }
}

void ItemCommands::OnModify() {
  const auto& rows = list_.GetSelectedRows();
  if (rows.size() != 1) return;
  EditItem(rows.back());
}

void ItemCommands::EditItem(int row) {
  CTVLResEditorDoc* doc = Doc();
  if (row < 0 || !doc || !list_.ShownType()) return;
  const std::optional<CResItem> selected = SelectedStoredItem();
  if (!selected) return;
  const std::string old = selected->m_strName;
  const std::size_t prefixLength = std::min(list_.ShownType()->size(), old.size());

  ItemEditForm form;
  form.m_item = *selected;
  form.m_item.m_strName = old.substr(prefixLength);
  form.SetNameContext(*list_.ShownType(), list_.GetKeyDigits(), doc->GetVersion(), KeyTexts());
  const std::string prefix = old.substr(0, prefixLength);
  form.checkLabel = [&](const std::string& name) {
    return RefuseLabel(prefix + name, selected->m_nPos, DecodeForDisplay(name));
  };
  if (!host_.RunItemEdit(form) || !form.IsModified()) return;

  CResItem request = form.m_item;
  request.m_strName = old;
  request.m_nPos = selected->m_nPos;
  if (form.AnyValueModified()) {
    NormalizeTypedValues(form, request, false);
    request.m_nOp = ITEM_MODIFY;
  }
  std::string newName;
  int pos = -1;
  if (form.m_bNameChanged) {
    // The selected item's own position: another item may bear the same label.
    pos = selected->m_nPos;
    newName = prefix + form.m_item.m_strName;
    if (RefuseLabel(newName, pos, DecodeForDisplay(newName)) != LabelProblem::None) return;
    request.m_strName = newName;
    request.m_nOp = ITEM_RENAME;
  }
  const bool applied = doc->ApplyItemOp(std::move(request)) >= 0;
  if (applied && form.m_bNameChanged) {
    list_.UpdateKeyList(old, pos, true);
    list_.UpdateKeyList(newName, pos, false);
  }
  // The list follows the document: the row shows the stored texts, selected as before.
  doc->UpdateAllViews();
}

void ItemCommands::OnNewItem() { NewItem(CResItem()); }

bool ItemCommands::NewItem(CResItem item) {
  CTVLResEditorDoc* doc = Doc();
  if (!doc || doc->GetTypes().empty() || !list_.ShownType()) return false;
  item.AppendValue(std::string());
  if (item.m_nCur < 0 || item.m_nCur >= item.GetValueCount()) item.m_nCur = 0;
  item.m_nOp = ITEM_INSERT;
  item.m_bNoStrings = false;
  item.m_strName = std::string(kNewItemName);

  ItemEditForm form;
  form.m_item = std::move(item);
  form.m_strTitle = LoadResString(IDS_NEW_ITEM_CAPTION);
  form.SetNameContext(*list_.ShownType(), list_.GetKeyDigits(), doc->GetVersion(), KeyTexts());
  form.checkLabel = [this](const std::string& name) {
    return RefuseLabel(TypePrefix() + name, -1, DecodeForDisplay(name));
  };
  // The item goes in when OK is pressed, so that a refused one leaves the dialog open.
  int pos = -1;
  bool tried = false;
  form.onAccept = [&] {
    tried = true;
    CResItem request = form.m_item;
    request.m_strName = TypePrefix() + request.m_strName;
    // The typed line ends reach the normaliser: their carriage returns make the value wide.
    NormalizeTypedValues(form, request, true);
    pos = InsertNew(std::move(request));
    return pos >= 0;
  };
  const bool ok = host_.RunItemEdit(form);
  // A stand-in for the dialog may end with OK without pressing it.
  if (ok && !tried) form.onAccept();
  form.onAccept = nullptr;
  if (!ok || pos < 0) return false;
  ShowItem(pos);
  return true;
}

// ---- delete, copy, cut ----

void ItemCommands::OnDelete() { DeleteSelected(); }

void ItemCommands::DeleteSelected() {
  CTVLResEditorDoc* doc = Doc();
  if (!doc || !list_.ShownType()) return;
  // The selected rows, resolved before anything is deleted; rows stand in position order.
  std::vector<int> positions;
  for (int row : list_.GetSelectedRows()) positions.push_back(list_.ResolveRow(row));
  int rowsLeft = static_cast<int>(list_.Rows().size());
  int deleted = 0;
  int lastCode = 0;
  for (const int original : positions) {
    // Every item deleted before this one stood before it.
    const int pos = original < 0 ? -1 : original - deleted;
    if (pos < 0 || pos >= doc->GetItemCount()) break;
    CResItem request = doc->GetItems()[static_cast<std::size_t>(pos)];
    request.m_nOp = rowsLeft == 1 ? ITEM_DELETE_TYPE : ITEM_DELETE;
    // A refused request is reported by the document; the rest would fail the same way.
    if (doc->ApplyItemOp(std::move(request)) < 0) break;
    lastCode = rowsLeft == 1 ? ITEM_DELETE_TYPE : ITEM_DELETE;
    ++deleted;
    --rowsLeft;
  }
  if (deleted == 0) return;
  doc->UpdateAllViews();
  if (lastCode == ITEM_DELETE_TYPE) {
    // The type left with its last item: the pane lists the types again and shows the first.
    host_.RefreshTypeList(true);
  } else {
    ShowType(std::nullopt);
  }
}

void ItemCommands::CopyToClipboard(int op) {
  std::optional<CResItem> item = SelectedStoredItem();
  if (!item) return;
  // The item as the table holds it, its full label and the line ends of its values as stored:
  // a paste into its own type gives it back as it was. (The selection's display form would add
  // a CR before every LF, and no rule could tell those from the table's own afterwards.)
  // The op code turns into the clipboard's copy or cut mark; a label without strings keeps
  // being one.
  item->m_bNoStrings = item->WritesWithoutStrings();
  item->m_nOp = op;
  const ItemPlace place = Doc()->PlaceOf(item->m_nPos);
  host_.SetClipItem(*item);
  host_.SetClipPlace(place);
}

void ItemCommands::OnCopy() { CopyToClipboard(ITEM_COPY); }

void ItemCommands::OnCut() {
  CopyToClipboard(ITEM_DELETE);
  DeleteSelected();
}

// ---- paste and paste content ----

void ItemCommands::OnPaste() {
  CTVLResEditorDoc* doc = Doc();
  CResItem item;
  if (!host_.GetClipItem(&item)) return;
  if (!doc || !list_.ShownType()) return;
  // Into a type of its own prefix (letter case aside) the item goes back under its own name;
  // into any other it takes the shown type's prefix before its name.
  const std::string prefix = TypePrefix();
  const std::size_t ownPrefix = ItemType(item.m_strName).size();
  const std::string bare = item.m_strName.substr(ownPrefix);
  const std::string full =
      EqualNoCase(item.m_strName.substr(0, ownPrefix), prefix) ? item.m_strName : prefix + bare;
  const bool fromCut = item.m_nOp == ITEM_DELETE;
  // Labels that differ only in letter case are one label to the games: such a label is
  // overwritten (or renamed), never added a second time. The item copied is the one meant while
  // it is still in this table under that label (two items may bear it); else the label bearing
  // the name exactly; else the first in other letter case.
  int pos = -1;
  if (const std::optional<ItemPlace> place = host_.GetClipPlace()) {
    const int copied = doc->FollowPlace(*place);
    if (copied >= 0 &&
        EqualNoCase(doc->GetItems()[static_cast<std::size_t>(copied)].m_strName, full))
      pos = copied;
  }
  if (pos < 0) pos = list_.FindPosition(full, false);
  bool applied = false;
  if (pos < 0) {
    item.m_strName = full;
    const int at = InsertNew(std::move(item));
    applied = at >= 0;
    if (applied) ShowItem(at);
  } else {
    const MbAnswer answer =
        ShowMessage(Format(LoadResString(IDS_PASTE_OVERWRITE), DecodeForDisplay(bare)),
                    LoadResString(IDS_CAPTION_WARNING), MbIcon::Warning, MbButtons::YesNoCancel);
    if (answer == MbAnswer::Yes) {
      item.m_strName = full;
      item.m_nPos = pos;
      item.m_nOp = ITEM_MODIFY;
      applied = doc->ApplyItemOp(std::move(item)) >= 0;
      if (applied) {
        doc->UpdateAllViews();
        ShowItem(pos);
      }
    } else if (answer == MbAnswer::No) {
      applied = NewItem(std::move(item));
    } else {
      return;  // the clipboard keeps its item
    }
  }
  // A cut item leaves the clipboard once it is in the table again, not before.
  if (fromCut && applied) host_.ClearClipItem();
}

void ItemCommands::OnPasteContent() {
  CTVLResEditorDoc* doc = Doc();
  CResItem source;
  if (!doc || !host_.GetClipItem(&source) || doc->GetVersion() != kMultiValueVersion) return;
  std::optional<CResItem> target = SelectedStoredItem();
  if (!target) return;
  PasteContentForm form;
  form.m_source = std::move(source);
  form.m_target = std::move(*target);
  if (!host_.RunPasteContent(form) || !form.m_bChanged) return;
  form.m_target.m_nOp = ITEM_PASTE_CONTENT;
  const int pos = form.m_target.m_nPos;
  doc->ApplyItemOp(std::move(form.m_target));
  doc->UpdateAllViews();
  ShowItem(pos);
}

// ---- sort, undo, redo ----

void ItemCommands::OnSort() {
  m_bSort = !m_bSort;
  host_.SetSortEnabled(m_bSort);
}

void ItemCommands::OnUndo() {
  CTVLResEditorDoc* doc = Doc();
  if (!doc) return;
  int code = 0;
  int pos = -1;
  // The item undone is shown by its position; the user's search stays as it was.
  const std::optional<std::string> label = doc->Undo(code, &pos);
  doc->UpdateAllViews();
  if (label && pos >= 0) {
    ShowItem(pos);
    return;
  }
  if (code == ITEM_APPEND) host_.RefreshTypeList(true);
  ShowType(std::nullopt);
}

void ItemCommands::OnRedo() {
  CTVLResEditorDoc* doc = Doc();
  if (!doc) return;
  int code = 0;
  int pos = -1;
  const std::optional<std::string> label = doc->Redo(code, &pos);
  doc->UpdateAllViews();
  if (label && pos >= 0) {
    ShowItem(pos);
    return;
  }
  if (code == ITEM_DELETE_TYPE) host_.RefreshTypeList(true);
  ShowType(std::nullopt);
}

}  // namespace tvl
