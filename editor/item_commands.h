// The item commands of the string-table list view: modify, new item, delete, copy, cut, paste,
// paste content, sorting, undo and redo. Each builds a CResItem request, hands it to the
// document's ApplyItemOp (which records it for undo), and brings the list up to date. The
// commands reach the main frame, the child frame and the dialogs through IItemCommandHost.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csf/item_place.h"
#include "csf/res_item.h"
#include "editor/item_name.h"
#include "editor/normalizer.h"

namespace tvl {

class CommandMap;
class CTVLResEditorDoc;
class ItemEditForm;
class PasteContentForm;
class ResList;

class IItemCommandHost {
 public:
  virtual ~IItemCommandHost() = default;

  // The main frame's item clipboard (one item at most).
  virtual void SetClipItem(const CResItem& item) = 0;
  // False, `out` unchanged, when it is empty.
  virtual bool GetClipItem(CResItem* out) const = 0;
  virtual void ClearClipItem() = 0;
  virtual bool IsClipFull() const = 0;
  // Where in its table the clipboard's item was copied from, set after SetClipItem; the next
  // SetClipItem or ClearClipItem drops it.
  virtual void SetClipPlace(const ItemPlace& place) = 0;
  virtual std::optional<ItemPlace> GetClipPlace() const = 0;

  // The automatic traditional conversion option and the conversion table.
  virtual bool IsAutoTraditional() const = 0;
  virtual const ConversionTable& GetConversionTable() const = 0;

  // The view's child frame: shows the item at a document position in its own type (the type
  // pane's entry and the item's row; false when it cannot), and the type pane's refresh.
  virtual bool ShowItem(int pos) = 0;
  virtual void RefreshTypeList(bool selectFirst) = 0;

  // The modal dialogs; true when they ended with OK.
  virtual bool RunItemEdit(ItemEditForm& form) = 0;
  virtual bool RunPasteContent(PasteContentForm& form) = 0;

  // The list's sorting by a click on a column header.
  virtual void SetSortEnabled(bool on) = 0;
};

class ItemCommands {
 public:
  // The commands act on `list` (its document, its rows and selection). They install themselves
  // as the list's editor opener (double click, a fill that opens the editor).
  ItemCommands(ResList& list, IItemCommandHost& host);
  ~ItemCommands();
  ItemCommands(const ItemCommands&) = delete;
  ItemCommands& operator=(const ItemCommands&) = delete;

  // Adds the handlers and update rules of every command to a view's command map.
  void Register(CommandMap& map);

  // Opens the item edit dialog for the selected item and applies the result. `row` is the row
  // the user chose (a negative row does nothing).
  void EditItem(int row);
  // Opens the item edit dialog for a new item built from `item` (in stored form) with one empty
  // value more, named "NewItem", and inserts the result into the shown type (appends it under a
  // new type when its name makes one). A request the document refuses keeps the dialog open with
  // what was typed. True when an item went into the table.
  bool NewItem(CResItem item);

  // The commands.
  void OnModify();
  void OnNewItem();
  void OnDelete();
  void OnCopy();
  void OnCut();
  void OnPaste();
  void OnPasteContent();
  void OnSort();
  void OnUndo();
  void OnRedo();

  // Their enabling rules.
  bool CanModify() const;  // also delete, copy and cut
  bool CanNewItem() const;
  bool CanPaste() const;
  bool CanPasteContent() const;
  bool CanUndo() const;
  bool CanRedo() const;
  bool IsSortOn() const { return m_bSort; }

  // The value normaliser with the main frame's option and table.
  NormalizedValue NormalizeValue(std::string_view value, bool forced) const;

 private:
  CTVLResEditorDoc* Doc() const;
  // The shown type as the document registered it (its own letter case), separator included;
  // "" for labels with neither ':' nor '_'.
  std::string TypePrefix() const;
  // The document's item of the last selected row (stored form), or none.
  std::optional<CResItem> SelectedStoredItem() const;
  void CopyToClipboard(int op);
  // Normalises the values of a request from the edit dialog that the user typed (the dialog's
  // changed flags); the others stay as they came. With `crSetsWide` a typed value's carriage
  // returns count for its wide flag (they go all the same).
  void NormalizeTypedValues(const ItemEditForm& form, CResItem& request, bool crSetsWide) const;
  void DeleteSelected();
  void ShowType(std::optional<std::string_view> label);
  // Shows the item at `pos` in its own type, its row selected.
  void ShowItem(int pos);
  // Puts a new item (full name) into the table: inserted after the last item of its type, or
  // appended under a new type when the table has none. Its position, or -1 when refused (a label
  // the table holds in any letter case: 61288).
  int InsertNew(CResItem request);
  // RefuseLabel on this list's document (None without one).
  LabelProblem RefuseLabel(std::string_view full, int self, const std::string& shown) const;
  std::vector<std::string> KeyTexts() const;

  ResList& list_;
  IItemCommandHost& host_;
  bool m_bSort = false;
};

}  // namespace tvl
