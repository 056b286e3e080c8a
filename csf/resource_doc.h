// The string-table document: one CSF table's items in file order, the types of their labels with
// the position of each type's last item, and unbounded undo and redo. Every change the editor
// makes is a CResItem request handed to ApplyItemOp, which records it for undo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "csf/csf_file.h"
#include "csf/item_place.h"
#include "csf/res_item.h"
#include "platform/document.h"
#include "platform/file_io.h"

namespace tvl {

class CTVLResEditorDoc : public Document {
 public:
  CTVLResEditorDoc() = default;

  // An empty table: no items, no types, no edit-information label, version 3.
  bool OnNewDocument() override;
  // Reads the file; on failure shows why (61228 with C0001-C0005 for a malformed table) and keeps
  // what the document held.
  bool OnOpenDocument(const std::string& path) override;
  // Writes the table through a temporary file; on failure shows why and keeps the old file.
  // Clears the modified mark on success.
  bool OnSaveDocument(const std::string& path) override;

  // The same without a file (the open and save use them). LoadFromBytes places the
  // edit-information label with the random source, seeded from the clock.
  bool LoadFromBytes(ByteSpan data);
  bool SaveToBytes(Bytes& out) const;

  // Applies an edit request by its m_nOp (ITEM_MODIFY, ITEM_DELETE, ITEM_INSERT,
  // ITEM_PASTE_CONTENT, ITEM_APPEND, ITEM_RENAME, ITEM_DELETE_TYPE). Returns 0, or the new
  // position for ITEM_INSERT, or -1 when refused (C0006, C0007, C0010 shown; nothing shown for a
  // request on an empty table). An insert, append or rename to a label the format cannot hold is
  // refused with ShowLabelTooLong.
  int ApplyItemOp(CResItem request, int unused = 0);
  // Undo and redo the latest record. `code` receives the record's operation code when there is a
  // record (callers set it to 0 first). Result: the label to select, or none; `pos`, when given,
  // receives the position of that label's item (-1 with none), which is how callers select it:
  // two items may bear the same label.
  std::optional<std::string> Undo(int& code, int* pos = nullptr);
  std::optional<std::string> Redo(int& code, int* pos = nullptr);
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }

  // The recorded position of a type (the position of its last item), or -1. With isLabel the
  // text is a label name and its type is looked up; otherwise the text is a full type, separator
  // included ("GUI:", "NAME_", "" for labels with neither), compared ignoring case.
  int FindTypePosition(std::string_view text, bool isLabel) const;

  // Types follow the items: a type is registered when its first item arrives (load, insert,
  // append, rename into it, undo or redo bringing one back) and removed when its last item leaves.
  // Both arrays run in order of registration.
  const std::vector<std::string>& GetTypes() const { return m_aTypes; }
  const std::vector<int>& GetTypeLast() const { return m_aTypeLast; }

  const std::vector<CResItem>& GetItems() const { return m_items; }
  // A number that stays with the item at `pos` while other items come and go before it, so that
  // a view can keep its selection by item; an item taken out and brought back by undo or redo
  // gets a new one. 0 for a position out of range.
  std::uint64_t GetItemId(int pos) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // The position of the first item, other than the one at `except`, whose label is `label` in
  // any letter case (to the games they are one label), or -1.
  int FindLabel(std::string_view label, int except = -1) const;
  int GetVersion() const { return m_header.version; }
  const CsfHeader& GetHeader() const { return m_header; }
  // True once a file was read and passed every check; false for a new table.
  bool IsLoaded() const { return m_bLoaded; }

  // An item went in at `pos` (delta +1, the item there and all after it moving one down) or left
  // from `pos` (delta -1).
  struct PositionShift {
    int pos = 0;
    int delta = 0;
  };
  // Every insert and removal of an item since the table was read or made, in order (edits, undo
  // and redo alike). Whoever keeps positions across edits (the search) brings them up to date
  // with the shifts it has not seen yet.
  const std::vector<PositionShift>& GetPositionShifts() const { return m_shifts; }
  // One shift applied to the position `pos` of a followed item. An item going in at its place
  // moves it down; once it left (`gone`), `pos` is the place it left, before the item now there,
  // and stays before any item that goes in there.
  static void FollowShift(const PositionShift& shift, int& pos, bool& gone);
  // The number of the table the document holds: no other document, nor this one once it has
  // read or made another table, has it.
  std::uint64_t GetTableNumber() const { return m_tableNumber; }
  // The place of the item at `pos`, and where that item stands now: -1 once it left the table,
  // or for a place in another table.
  ItemPlace PlaceOf(int pos) const;
  int FollowPlace(const ItemPlace& place) const;

  // The current value of an item (the search by content moves it to a match). Ignored for a
  // position or index out of range.
  void SetCurrentValue(int pos, int index);

  // Text export and import of the values. Both show their own messages on failure and return
  // false. The import checks the whole file first (C0017 on a bad line, nothing applied). The
  // export records where the edit-information label stood, so that the import can put every
  // line on its own item in a later session, where the label stands elsewhere, and the items it
  // was made from (their count and labels), so that a table changed since refuses the file.
  // The import marks the table modified only when it changed a value.
  bool ExportText(const std::string& path) const;
  bool ImportText(const std::string& path);
  // The same on bytes: the export's file content, and an import from a file's content (`path`
  // only names the file in a message).
  std::string ExportTextBytes() const;
  bool ImportTextBytes(ByteSpan data, const std::string& path = {});

  // Message 61285 with "[area code]", the error icon and the application name as caption.
  static void ShowOperationError(int code, const char* area);
  // Message 61228 for a CSF load failure.
  static void ShowLoadError(int code);
  // A label the format cannot hold (over 255 bytes): the save's own words for it, the error
  // icon and the application name as caption.
  static void ShowLabelTooLong(std::string_view label);

  // One value line of a text import: item position, value index (-1: the current value), text.
  struct ImportLine {
    int pos = 0;
    int index = 0;
    std::string text;
  };

 private:
  // Moves the lines' positions onto the items as they stand now; false when a line names no
  // item (C0017). `labelThen` is the label's position at export time from the file (-1: there
  // was none), or nothing for a file that does not say.
  bool PlaceImportLines(std::vector<ImportLine>& lines, std::optional<int> labelThen) const;

  struct UndoRecord {
    CResItem item;         // the snapshot; item.m_nPos is where the record applies
    int code = 0;          // the operation code
    std::string otherName; // rename: the name on the other side of the rename
  };

  void TakeTable(CsfTable&& table);
  // Records an applied request: the redo stack goes, the document is modified.
  void PushUndo(UndoRecord record);
  // Undo (`undo`) or redo: the top record of its stack applied, its reverse pushed on the other.
  std::optional<std::string> StepRecord(bool undo, int& code, int* selectPos);
  bool NameAt(int pos, std::string_view name) const;
  void ReplaceContent(int pos, const CResItem& from);
  void InsertItem(int pos, CResItem item);
  void RemoveItem(int pos);

  // Type bookkeeping.
  void RebuildTypes();
  void AddItemToType(std::string_view name, int pos);
  void RemoveItemFromType(std::string_view name, int pos);
  void ShiftTypeLast(int from, int delta);
  int TypeIndex(std::string_view type) const;

  CsfHeader m_header;
  std::vector<CResItem> m_items;
  std::vector<std::uint64_t> m_itemIds;  // parallel to m_items
  std::uint64_t m_nextItemId = 1;
  bool m_bLoaded = false;
  std::vector<std::string> m_aTypes;
  std::vector<int> m_aTypeLast;
  std::vector<int> m_typeCount;                           // items of each type
  std::unordered_map<std::string, int> m_typeIndex;       // TypeKey -> index in m_aTypes
  std::vector<UndoRecord> m_undo;
  std::vector<UndoRecord> m_redo;
  std::vector<PositionShift> m_shifts;
  std::uint64_t m_tableNumber = NewTableNumber();
  static std::uint64_t NewTableNumber();
};

}  // namespace tvl
