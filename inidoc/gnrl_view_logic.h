// The logic of the INI view (CTVLResGNRLView): the six-column rows of a CTVLResGNRLDoc with the
// key descriptions from the program's INI file, the cell that is being changed, the font toolbar's
// display of the selected row, the changes that come from the toolbar, the commands and the
// in-place editors, undo and redo. The Qt view shows the rows, owns the controls and the timers,
// and hands this class what the user does.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "inidoc/gnrl_document.h"
#include "platform/document.h"

namespace tvl {

// The key descriptions shown in column 5: the lines of one section of the program's INI file,
// read as a text file.
class GnrlDescriptions {
 public:
  // Takes the lines of `section` ("HEADERTEMPLATE" or "LANGUAGE"): lines are trimmed and empty
  // ones skipped; the section starts at the first header line "[section]" (case ignored) and
  // ends at the next header line. Lines before it and later copies of it are not read.
  void Load(std::string_view iniText, std::string_view section);
  // Load with the file's text; a file that cannot be read gives no description.
  void LoadFile(const std::string& path, std::string_view section);

  // The description of `key` (UTF-8): the first line whose text before its first '=' (blanks
  // kept) equals the key, case ignored, gives the text after that '=' without leading blanks.
  // "" when no line does.
  std::string Get(std::string_view key) const;

  // The lines of the section, as read (trimmed), key lines, comments and other lines alike.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  // Folded key part of each key line -> its description; the first line of a key wins.
  std::unordered_map<std::string, std::string> byKey_;
};

// A combo box of the font toolbar (the font box 1047, the size box 1048) as the view uses it.
class IToolbarCombo {
 public:
  virtual ~IToolbarCombo() = default;
  // The text of the selected entry ("" when none is selected).
  virtual std::string SelectedText() const = 0;
  // The text of the combo's window: its edit field, or the selected entry.
  virtual std::string WindowText() const = 0;
  // Selects the first entry equal to `text`, case ignored; nothing changes when none is.
  virtual void SelectText(const std::string& text) = 0;
  // A font named in the file: selects its entry, or, for a font that is not installed, selects
  // none and shows the name as written.
  virtual void ShowText(const std::string& text) { SelectText(text); }
};

// The value box 1049 of the font toolbar.
class IToolbarEdit {
 public:
  virtual ~IToolbarEdit() = default;
  virtual bool IsVisible() const = 0;
  virtual bool HasFocus() const = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// The font toolbar's boxes. Either may be missing (the toolbar was not made): nullptr.
class IFontToolbar {
 public:
  virtual ~IFontToolbar() = default;
  virtual IToolbarCombo* FindCombo(unsigned id) = 0;
  virtual IToolbarEdit* FindEdit(unsigned id) = 0;
};

// What the view does for its logic.
class IGnrlViewHost {
 public:
  virtual ~IGnrlViewHost() = default;
  // Starts one of the view's one-shot timers; GnrlViewLogic::OnTimer runs when it fires.
  virtual void StartTimer(int timer, int milliseconds) = 0;
  // Places the in-place editor of the edit cell (EditRow, EditCol) over that cell, its right
  // edge cut back to the view when `clipToView`, and shows it holding `text`.
  virtual void OpenInPlaceEditor(const std::string& text, bool clipToView) = 0;
  // Shows the in-place edit again over the cell it last covered, with the text it holds.
  virtual void ReopenInPlaceEditor() = 0;
  // The texts of a row changed (row -1: every row may have changed, rows may have come or gone).
  virtual void OnRowsChanged(int row) = 0;
};

class GnrlViewLogic : public DocumentObserver {
 public:
  using Row = std::array<std::string, 6>;

  // The view's two timers. Each has its own id, so a list change while the editor is about to
  // reopen (or the reverse) still gets both actions, each once.
  enum Timer : int { kTimerSync = 1, kTimerReopen = 2 };
  static constexpr int kSyncDelay = 100;   // after a change of the selection, in ms
  static constexpr int kReopenDelay = 10;  // after a refused point size, in ms
  static constexpr int kColumnCount = 6;

  GnrlViewLogic() = default;
  GnrlViewLogic(const GnrlViewLogic&) = delete;
  GnrlViewLogic& operator=(const GnrlViewLogic&) = delete;

  void SetHost(IGnrlViewHost* host) { host_ = host; }
  void SetToolbar(IFontToolbar* toolbar) { toolbar_ = toolbar; }
  // Binds the document (nullptr: none). The rows are not filled until FillList.
  void SetDocument(CTVLResGNRLDoc* doc) {
    doc_ = doc;
    source_ = nullptr;
  }
  // Binds whatever `source` returns at each use: the view's link to its document, which its
  // frame cuts before the document goes.
  void SetDocumentSource(std::function<CTVLResGNRLDoc*()> source) {
    doc_ = nullptr;
    source_ = std::move(source);
  }
  CTVLResGNRLDoc* GetDocument() const { return source_ ? source_() : doc_; }

  // The document changed (hint 0: anything; row + 1: that row's item). The view forwards what
  // its document tells it; a change this view made itself is not taken twice.
  void OnDocumentChanged(Document& doc, int hint) override;

  // ---- Columns ----
  struct Column {
    std::string heading;
    int width = 0;
  };
  // The columns of string 61275 for a view `clientWidth` pixels wide: 200, 150, 60, 60, 100,
  // and the rest of the width for the last one (at least kMinLastColumnWidth).
  static std::vector<Column> Columns(int clientWidth);
  // The last column's width in a view `clientWidth` pixels wide.
  static int LastColumnWidth(int clientWidth);
  static constexpr int kFixedColumnsWidth = 570;
  static constexpr int kMinLastColumnWidth = 60;

  // ---- Rows ----
  // The descriptions of the document's kind from the INI file `path` (the program's own).
  void LoadDescriptions(const std::string& path);
  void LoadDescriptionsText(std::string_view iniText);
  std::string GetDescription(std::string_view key) const { return descriptions_.Get(key); }
  const GnrlDescriptions& Descriptions() const { return descriptions_; }

  // One row per item of the document. False without a document.
  bool FillList();
  const std::vector<Row>& Rows() const { return rows_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The text of a cell; "" outside the rows.
  const std::string& Cell(int row, int col) const;
  bool IsNotAvailable(int row, int col) const;

  // ---- Selection ----
  // The list's selected row (-1: none), told by the view as the selection changes.
  void SetSelectedRow(int row);
  bool GetSelectedRow(int& row) const;
  // A row is selected and its cell in `col` is not "N/A".
  bool IsCellEditable(int col) const;

  // ---- Changing a cell ----
  int EditRow() const { return editRow_; }
  int EditCol() const { return editCol_; }
  void SetEditCell(int row, int col) {
    editRow_ = row;
    editCol_ = col;
  }
  // Changes the edit cell to `text` through the document. Nothing happens when the cell, trimmed,
  // already equals `text` (case ignored). When the document takes the change, the cell shows
  // `text` as given and the toolbar shows the cell; when it refuses, the document has said why
  // and the cell keeps its text; `textRefused` (when given) then tells whether it refused the
  // text itself (a character the line or the file's encoding cannot hold). True when the
  // document changed.
  bool ApplyCellText(const std::string& text, bool* textRefused = nullptr);
  // Rewrites columns 1 to 4 of a row from its item as it now stands.
  void RefreshRow(int row);

  // ---- The font toolbar ----
  // Shows the selected row's cell `col` in the toolbar, or columns 0 to 4 when `all`.
  void SyncFontToolbar(int col, bool all);
  // The check state of the bold command 32863.
  bool IsBold() const { return bold_; }

  // ---- Notifications ----
  // The list's selection changed: the toolbar follows once, kSyncDelay after the first change
  // of a burst.
  void OnItemChanged();
  // One of the view's timers fired.
  void OnTimer(int timer);

  // ---- In-place editors ----
  // A double click on column `col` of the selected row (-1: on no column from 1 to 4). Opens the
  // editor unless the cell shows "N/A".
  void OnListDblClk(int col);
  // The in-place editor is done: `text` is the combo's chosen entry (columns 1 and 3) or the
  // edit's text (columns 2 and 4). A point size outside 4 to 72 is refused with message 61282;
  // the edit comes back kReopenDelay later with what the user typed, as it does after a text the
  // document refuses for a character the line or the file's encoding cannot hold.
  void OnEndInPlaceEdit(const std::string& text);

  // ---- Commands ----
  void OnFontName();           // 32861: the in-place combo on column 1
  void OnFontSize();           // 32862: the in-place edit on column 2
  void OnBold();               // 32863
  void OnValue();              // 32864 and 1049
  void OnFontBoxSelEndOk();    // a font chosen in the font box 1047
  void OnSizeBoxSelEndOk();    // a size chosen in the size box 1048
  void OnSizeBoxCommand();     // command 1048: the size box's text
  void OnUndo();               // 57643
  void OnRedo();               // 57644
  bool CanUndo() const;
  bool CanRedo() const;

 private:
  // Sets a row's cells 1 to 4 from its item.
  void SetItemCells(CTVLResGNRLDoc& doc, int row);
  void UndoRedo(bool undo);
  // Opens the in-place editor over a cell of the selected row, from a command.
  void OpenEditorOnSelectedRow(int col);
  // Tells the other views of the document that an item changed.
  void NotifyOthers(CTVLResGNRLDoc& doc, int row);
  void RowsChanged(int row) {
    if (host_) host_->OnRowsChanged(row);
  }

  CTVLResGNRLDoc* doc_ = nullptr;
  std::function<CTVLResGNRLDoc*()> source_;
  IGnrlViewHost* host_ = nullptr;
  IFontToolbar* toolbar_ = nullptr;
  GnrlDescriptions descriptions_;
  std::vector<Row> rows_;
  int selectedRow_ = -1;
  int editRow_ = 0;
  int editCol_ = 0;
  bool bold_ = false;
  bool syncPending_ = false;
  bool notifying_ = false;
};

}  // namespace tvl
