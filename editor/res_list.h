// The logic of the string-table list view (CTVLResEditorView): the rows of one type, the key list
// that turns a row back into the document's item, the selection, the counts text of the status
// bar and the selected value in the output pane. The Qt view shows what this computes and hands
// it what the user does.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "csf/res_item.h"
#include "editor/editor_host.h"

namespace tvl {

class CTVLResEditorDoc;

// One row of the list.
struct ResRow {
  std::string label;  // column 0: the full label, raw bytes
  std::string value;  // column 1: the current value in its row form (UTF-8)
  std::string extra;  // column 2: the current value's extra value, raw bytes
  int index = 0;      // column 3: the current value index
  int pos = 0;        // the item's position when the row was made
  std::uint64_t id = 0;  // the document's number for the item (kept across inserts and deletes)
};

// One key of the key list: the item's position and its full label. As text, the position
// zero-padded to the key width, followed at once by the label ("0017GUI:Foo").
struct ResKey {
  int pos = 0;
  std::string label;
};

// The Qt view's side of the list: told when the rows or the selection were replaced by the list
// itself (a fill).
class IResListObserver {
 public:
  virtual ~IResListObserver() = default;
  virtual void OnRowsReset() = 0;
  // The selected rows were replaced; `focusRow` (-1: none) has the focus and, with `scroll`, is
  // to be scrolled into view.
  virtual void OnSelectionReset(int focusRow, bool scroll) = 0;
  // The cells of one row were made again (its item's current value moved).
  virtual void OnRowChanged(int /*row*/) {}
  // Where a row of the list stands on screen (a header sort reorders the rows).
  virtual int ScreenRowOf(int row) const { return row; }
};

// The row form of a value: whole up to a display width of 72, else its first 70 columns
// (69 when a wide character would straddle the cut) followed by "...".
std::string RowForm(std::string_view value);
// The number of decimal digits of `count` (1 for 0 to 9).
int KeyDigits(int count);

class ResList {
 public:
  // Without a host of its own the list uses the installed one (EditorHost()).
  ResList() = default;
  explicit ResList(IEditorHost& host) : host_(&host) {}
  ResList(const ResList&) = delete;
  ResList& operator=(const ResList&) = delete;

  void SetDocument(CTVLResEditorDoc* doc) { doc_ = doc; }
  CTVLResEditorDoc* GetDocument() const { return doc_; }
  void SetHost(IEditorHost* host) { host_ = host; }
  void SetObserver(IResListObserver* observer) { observer_ = observer; }
  // Opens the item editor on a row; FillList calls it when asked to. Set by the item commands.
  std::function<void(int row)> onEditItem;

  // Shows the items of `type` (a full type, separator included; "" for labels with neither ':'
  // nor '_'), selects the row of `selectName` (the first row bearing it exactly, else the first
  // one bearing it in other letter case; row 0 when it is not given or not found) and, with
  // `openEditor`, opens the editor on that row. An empty document shows an empty list.
  void FillList(std::string_view type, std::optional<std::string_view> selectName = std::nullopt,
                bool openEditor = false);
  // The same, selecting the row of the item at document position `pos` (row 0 when the type has
  // no item there).
  void FillListAt(std::string_view type, int pos, bool openEditor = false);
  // Selects the row of the item at `pos` in the rows already shown, its cells made again from the
  // document (its current value may have moved), without filling the list. False, nothing
  // changed, when no shown row stands for that item.
  bool SelectPosition(int pos, bool openEditor = false);
  // Fills the shown type again after the document changed, keeping the selected items selected
  // (by the place in the list where they are gone); row 0 when none of them is left.
  void Refill();
  // Empties the list (no type shown) and rewrites the counts.
  void Clear();

  void SetTypeCount(int count) { typeCount_ = count; }
  int GetTypeCount() const { return typeCount_; }
  // Rewrites the counts pane: types, shown rows, all items.
  void UpdateStatusText();
  std::string CountsText() const;
  // The frame is being closed: the output pane is emptied.
  void OnFrameClose();

  // The item of the last selected row (the lowest on screen), as a copy whose current value is in
  // display form (CR LF). False when no row is selected or a selected row no longer resolves to
  // its item.
  bool GetSelectedItem(CResItem& out) const;
  // The selected row that stands lowest on screen, or -1.
  int LastSelectedRow() const;
  // The position of a label: through the key list (exact letter case), or through the document's
  // items (the first item bearing it exactly, else the first in other letter case). -1 when none.
  int FindPosition(std::string_view name, bool useKeys) const;
  // Removes the key of (`position`, `name`) (the first key of `name` when no key has both), or
  // appends the key of (`position`, `name`).
  void UpdateKeyList(std::string_view name, int position, bool remove);
  // The row of the item at document position `pos`, or -1.
  int RowOfPosition(int pos) const;
  // The document position of a row, through its key, checked against the document: -1 when the
  // row has no key or the item there bears another name.
  int ResolveRow(int row) const;

  // The selection as the user changes it (rows in any order; `focus` -1 for none). Shows the
  // selected value in the output pane.
  void SetSelection(std::vector<int> rows, int focus);
  bool HasSelection() const { return !selected_.empty(); }
  const std::vector<int>& GetSelectedRows() const { return selected_; }
  int GetFocusRow() const { return focus_; }
  // The list got the keyboard focus.
  void OnSetFocus();

  const std::vector<ResRow>& Rows() const { return rows_; }
  const std::vector<ResKey>& Keys() const { return keys_; }
  std::string KeyText(const ResKey& key) const;
  // The full type shown, or none before the first fill.
  const std::optional<std::string>& ShownType() const { return type_; }
  int GetKeyDigits() const { return keyDigits_; }

 private:
  void BuildRows(std::string_view type);
  // After a fill: selects `found` (row 0 when -1) and opens the editor on it when asked.
  void ShowFilled(int found, bool openEditor);
  int RowOfLabel(std::string_view name) const;
  void MakeCells(ResRow& row, const CResItem& item) const;
  void ApplySelection(std::vector<int> rows, int focus, bool scroll);
  void ShowSelectionOutput() const;
  void InvalidateIndex() { indexValid_ = false; }
  void EnsureIndex() const;
  IEditorHost& Host() const { return host_ ? *host_ : EditorHost(); }

  IEditorHost* host_ = nullptr;
  CTVLResEditorDoc* doc_ = nullptr;
  IResListObserver* observer_ = nullptr;
  int typeCount_ = 0;
  int keyDigits_ = 0;
  std::optional<std::string> type_;
  std::vector<ResRow> rows_;
  std::vector<ResKey> keys_;
  std::vector<int> selected_;  // ascending
  int focus_ = -1;

  // Look-ups into keys_, rebuilt after the key list changed.
  mutable bool indexValid_ = false;
  mutable std::unordered_map<std::string_view, int> keyByLabel_;  // first key of a label
  mutable std::unordered_map<int, int> keyByPos_;                 // first key of a position
};

}  // namespace tvl
