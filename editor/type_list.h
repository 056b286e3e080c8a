// The logic of the type pane (CResTypeViewBar): the entries of the table's types, the choice of
// the type that the list view shows, the new-type command and the pane's layout flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/item_name.h"
#include "editor/type_bar_layout.h"
#include "platform/document.h"

namespace tvl {

class CTVLResEditorDoc;
class ResList;

// One entry of the pane: the text shown (the type in upper case without its separator, "OTHER"
// for labels with neither ':' nor '_') and the full type it stands for. Two types may show the
// same text (GUI: and GUI_); each entry still shows its own type.
struct TypeEntry {
  std::string text;
  std::string type;
};

// Runs the item-name dialog: true when it ended with OK.
class IItemNamePrompt {
 public:
  virtual ~IItemNamePrompt() = default;
  virtual bool Run(ItemNameForm& form) = 0;
};

// The Qt pane's side: told when the entries or the selected entry changed.
class ITypeListObserver {
 public:
  virtual ~ITypeListObserver() = default;
  virtual void OnEntriesReset() = 0;
  virtual void OnCurSelChanged(int index) = 0;
  // A type's items were just shown in the list view (the frame makes it the active view).
  virtual void OnItemsShown() {}
};

// The entries of a document's types, sorted by their text (case ignored; equal texts in the
// document's order).
std::vector<TypeEntry> MakeTypeEntries(const std::vector<std::string>& types);

class TypeList : public DocumentObserver {
 public:
  TypeList() = default;
  ~TypeList() override;
  TypeList(const TypeList&) = delete;
  TypeList& operator=(const TypeList&) = delete;

  void SetObserver(ITypeListObserver* observer) { observer_ = observer; }

  // Binds the pane to its document and list (the first pair stays), lists the types and shows the
  // first one. False when either is null. The pane then follows every change of the document.
  bool Attach(CTVLResEditorDoc* doc, ResList* view);
  // Stops following the document (before it goes away).
  void Detach();
  bool IsAttached() const { return doc_ != nullptr; }
  CTVLResEditorDoc* GetDocument() const { return doc_; }
  ResList* GetView() const { return view_; }

  // Shows the selected entry's items, selecting the row of `label`, and opens the editor on the
  // selected row with `openEditor`. Nothing without a selected entry.
  void UpdateItemList(std::optional<std::string_view> label = std::nullopt,
                      bool openEditor = false);
  // Shows the item at document position `pos` in its own type: that type's entry is selected and
  // the item's row, found by its position, selected (the editor opened on it with `openEditor`).
  // When the list already shows that type only the selection moves. The entries are listed again
  // first when the item's type has none yet. False when there is no such item.
  bool ShowItemAt(int pos, bool openEditor = false);
  // Lists the document's types again; with `selectFirst` the first entry is selected and shown,
  // otherwise no entry is selected and the list keeps what it shows.
  void RefreshTypeList(bool selectFirst);
  // The user chose an entry.
  void OnSelChange(int index);
  // Selects an entry without showing its items (the search shows them with its match).
  void SelectEntry(int index) { SetCurSel(index); }
  // Asks for a type and the name of its first item, and appends that item under the new type.
  void NewType(IItemNamePrompt& prompt);

  const std::vector<TypeEntry>& Entries() const { return entries_; }
  int GetCurSel() const { return curSel_; }

  // Layout flags: restored from the settings store's "TypeBar" value, and the value stored.
  void LoadLayout();
  void SaveLayout(const TypeBarLayout& layout) const;
  // which != 0: the auto-hide flag; 0: the visible flag.
  bool GetLayoutFlag(int which) const { return which ? flags_.autoHide : flags_.visible; }

  void OnDocumentChanged(Document& doc, int hint) override;

 private:
  void FillEntries();
  void SetCurSel(int index);
  // The entry of a full type (letter case ignored), or -1.
  int EntryOfType(std::string_view type) const;
  bool EntriesMatchDocument() const;

  CTVLResEditorDoc* doc_ = nullptr;
  ResList* view_ = nullptr;
  ITypeListObserver* observer_ = nullptr;
  std::vector<TypeEntry> entries_;
  int curSel_ = -1;
  TypeBarFlags flags_;
};

}  // namespace tvl
