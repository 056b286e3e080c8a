/*
 * Keeps a copy of each document item's cell texts in rows_, with each key's description taken from
 * one section of an INI text. Edits route through the document's ApplyCellText before that copy
 * changes. Double clicks, commands and toolbar boxes first set the edit cell with SetEditCell,
 * then call ApplyCellText. ApplyCellText redraws the row, tells the other views with hint row + 1
 * while notifying_ mutes this view's own echo, and pushes the edited column to the toolbar.
 * Document notifications refill every row on hint 0 and re-read one row otherwise. Host timers
 * debounce toolbar syncing after selection changes and reopen the edit after a refused value.
 */
#include "inidoc/gnrl_view_logic.h"

#include <algorithm>

#include "inidoc/inplace_edit.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "res/command_ids.h"

namespace tvl {
namespace {

// A line of at least two characters framed by brackets counts as a section header: "[]" qualifies,
// a lone "[" does not.
bool IsHeaderLine(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The widths the columns take in turn; the last column takes what is left.
int FixedColumnWidth(int col) {
  // Indexes 2 and 3 take the default 60, so the five fixed widths add up to 200 + 150 + 60 + 60 +
  // 100 = 570, which is kFixedColumnsWidth.
  switch (col) {
    case 0: return 200;
    case 1: return 150;
    case 4: return 100;
    default: return 60;
  }
}

}  // namespace

// ---- Descriptions -------------------------------------------------------------------------------

void GnrlDescriptions::Load(std::string_view iniText, std::string_view section) {
  // Clearing first makes each Load replace the previous section, so a failed read in LoadFile
  // leaves no stale descriptions.
  lines_.clear();
  byKey_.clear();
  const std::string header = "[" + std::string(section) + "]";
  bool found = false;
  while (!iniText.empty()) {
    const std::size_t eol = iniText.find('\n');
    const std::string_view raw = iniText.substr(0, eol);
    // A last line without '\n' is taken whole: find gives npos, substr keeps the rest, and the
    // whole remainder is dropped, which ends the loop.
    iniText.remove_prefix(eol == std::string_view::npos ? iniText.size() : eol + 1);
    const std::string_view line = TrimBlanks(raw);
    if (line.empty()) continue;
    if (IsHeaderLine(line)) {
      // Once inside the wanted section, the next header of any name ends reading; before that,
      // each header only decides whether the lines after it belong to the section.
      if (found) break;
      found = EqualNoCase(line, header);
      continue;
    }
    if (!found) continue;
    // Every non-empty line of the section is kept here, including those without '='.
    lines_.emplace_back(line);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // The key part keeps its blanks: "Title =" and "Title=" are different keys.
    std::string key = FoldCase(DecodeForDisplay(line.substr(0, eq)));
    // try_emplace leaves an existing entry alone, so of two lines with the same folded key the
    // first line's description stays.
    byKey_.try_emplace(std::move(key),
                       DecodeForDisplay(TrimBlanks(line.substr(eq + 1))));
  }
}

void GnrlDescriptions::LoadFile(const std::string& path, std::string_view section) {
  Bytes bytes;
  // An empty path or a failed read still goes through Load with no text, which clears both
  // containers.
  if (path.empty() || !ReadWholeFile(path, bytes)) {
    Load({}, section);
    return;
  }
  Load(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), section);
}

std::string GnrlDescriptions::Get(std::string_view key) const {
  // The lookup key is folded the same way as the stored keys, so differences of case still match.
  const auto it = byKey_.find(FoldCase(key));
  return it == byKey_.end() ? std::string() : it->second;
}

// ---- The view ----------------------------------------------------------------------------------

std::vector<GnrlViewLogic::Column> GnrlViewLogic::Columns(int clientWidth) {
  std::vector<Column> columns;
  // Appending a bar makes every heading, the last included, end at a '|'; e.g. "A|B|C" becomes
  // three columns, A at 200, B at 150, C at the rest.
  const std::string text = LoadResString(IDS_GNRL_COLUMNS) + "|";
  int remaining = clientWidth;
  std::size_t start = 0;
  for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    Column column{text.substr(start, bar - start), 0};
    start = bar + 1;
    // The bar just found is the appended one, so this is the last heading; with six headings and
    // clientWidth 1000 it gets 1000 - 570 = 430, never less than kMinLastColumnWidth.
    if (start == text.size()) {
      column.width = std::max(remaining, kMinLastColumnWidth);
      columns.push_back(std::move(column));
      break;
    }
    // The index is the number of columns already built, so the widths follow the heading order.
    column.width = FixedColumnWidth(static_cast<int>(columns.size()));
    remaining -= column.width;
    columns.push_back(std::move(column));
  }
  return columns;
}

int GnrlViewLogic::LastColumnWidth(int clientWidth) {
  // For 800 pixels this gives 230; for 600 it would be 30, raised to 60.
  return std::max(clientWidth - kFixedColumnsWidth, kMinLastColumnWidth);
}

void GnrlViewLogic::LoadDescriptions(const std::string& path) {
  const CTVLResGNRLDoc* doc = GetDocument();
  // Without a document the section name falls back to "LANGUAGE".
  descriptions_.LoadFile(path, doc ? doc->DescriptionSection() : "LANGUAGE");
}

void GnrlViewLogic::LoadDescriptionsText(std::string_view iniText) {
  const CTVLResGNRLDoc* doc = GetDocument();
  descriptions_.Load(iniText, doc ? doc->DescriptionSection() : "LANGUAGE");
}

bool GnrlViewLogic::FillList() {
  CTVLResGNRLDoc* doc = GetDocument();
  if (!doc) return false;
  rows_.clear();
  // rows_ is rebuilt from scratch with one row per document item, so row indexes match item
  // indexes.
  const int count = static_cast<int>(doc->GetItems().size());
  rows_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Row& row = rows_[static_cast<std::size_t>(i)];
    row[CTVLResGNRLDoc::kColKey] = doc->CellText(i, CTVLResGNRLDoc::kColKey);
    SetItemCells(*doc, i);
    // The description column comes from the descriptions already loaded, so LoadDescriptions must
    // run before FillList for it to be filled; an unknown key gives "".
    row[CTVLResGNRLDoc::kColDescription] = descriptions_.Get(doc->DescriptionKey(i));
  }
  // A selection past the new row count is dropped; a smaller index stays selected even though it
  // may now name another item.
  if (selectedRow_ >= count) selectedRow_ = -1;
  // -1 tells the host that every row may have changed.
  RowsChanged(-1);
  return true;
}

void GnrlViewLogic::SetItemCells(CTVLResGNRLDoc& doc, int row) {
  Row& cells = rows_[static_cast<std::size_t>(row)];
  // Only columns kColFont to kColValue come from the item; the key and description cells stay as
  // they are.
  for (int col = CTVLResGNRLDoc::kColFont; col <= CTVLResGNRLDoc::kColValue; ++col)
    cells[static_cast<std::size_t>(col)] = doc.CellText(row, col);
}

const std::string& GnrlViewLogic::Cell(int row, int col) const {
  // A function-local static lets out-of-range calls return a reference to "" without a dangling
  // temporary.
  static const std::string empty;
  if (row < 0 || row >= RowCount() || col < 0 || col >= kColumnCount) return empty;
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool GnrlViewLogic::IsNotAvailable(int row, int col) const {
  return Cell(row, col) == CTVLResGNRLDoc::kNotAvailable;
}

void GnrlViewLogic::SetSelectedRow(int row) {
  // Any index outside the current rows is stored as -1, meaning no selection.
  selectedRow_ = row >= 0 && row < RowCount() ? row : -1;
}

bool GnrlViewLogic::GetSelectedRow(int& row) const {
  if (selectedRow_ < 0) return false;
  row = selectedRow_;
  return true;
}

bool GnrlViewLogic::IsCellEditable(int col) const {
  int row = 0;
  return GetSelectedRow(row) && !IsNotAvailable(row, col);
}

bool GnrlViewLogic::ApplyCellText(const std::string& text, bool* textRefused) {
  if (textRefused) *textRefused = false;
  CTVLResGNRLDoc* doc = GetDocument();
  // editRow_ and editCol_ must have been set by SetEditCell beforehand; a row no longer in rows_
  // is ignored.
  if (!doc || editRow_ < 0 || editRow_ >= RowCount()) return false;
  // The current cell is trimmed but the new text is not; e.g. cell "Bold " and text "bold" make no
  // change.
  if (EqualNoCase(TrimBlanks(Cell(editRow_, editCol_)), text)) return false;
  // When the document refuses, rows_ is untouched and no view is notified.
  if (!doc->ApplyCellText(editRow_, editCol_, text, textRefused)) return false;
  // The cell stores the text as given, not as the document may hold it.
  rows_[static_cast<std::size_t>(editRow_)][static_cast<std::size_t>(editCol_)] = text;
  RowsChanged(editRow_);
  NotifyOthers(*doc, editRow_);
  // Only the edited column is pushed to the toolbar, not the whole row.
  SyncFontToolbar(editCol_, false);
  return true;
}

void GnrlViewLogic::RefreshRow(int row) {
  CTVLResGNRLDoc* doc = GetDocument();
  if (!doc || row < 0 || row >= RowCount()) return;
  SetItemCells(*doc, row);
  RowsChanged(row);
}

void GnrlViewLogic::NotifyOthers(CTVLResGNRLDoc& doc, int row) {
  // The flag brackets the broadcast so this view's own OnDocumentChanged ignores the hint it
  // sends. The hint is row + 1 because 0 means everything; e.g. row 0 goes out as hint 1.
  notifying_ = true;
  doc.UpdateAllViews(row + 1);
  notifying_ = false;
}

void GnrlViewLogic::OnDocumentChanged(Document&, int hint) {
  if (notifying_) return;
  // Hint 0 or below rebuilds every row; e.g. hint 3 re-reads row 2 only.
  if (hint <= 0) {
    FillList();
  } else {
    RefreshRow(hint - 1);
  }
}

// ---- The font toolbar --------------------------------------------------------------------------

namespace {

// Anything but "标准", "N/A" included, shows the bold command checked.
bool ShowsBold(const std::string& styleCell) {
  return !EqualNoCase(styleCell, LoadResString(IDS_STYLE_REGULAR));
}

}  // namespace

void GnrlViewLogic::SyncFontToolbar(int col, bool all) {
  int row = 0;
  // Nothing is shown while no row is selected.
  if (!GetSelectedRow(row)) return;
  // With `all` the loop covers columns 0 to kColValue and `col` is ignored; column 0 and any
  // column outside the cases below changes nothing.
  const int first = all ? 0 : col;
  const int last = all ? CTVLResGNRLDoc::kColValue : col;
  for (int c = first; c <= last; ++c) {
    const std::string& cell = Cell(row, c);
    switch (c) {
      case CTVLResGNRLDoc::kColFont:
      case CTVLResGNRLDoc::kColPoint: {
        const unsigned id = c == CTVLResGNRLDoc::kColFont ? IDC_FONT_NAME_BOX : IDC_FONT_SIZE_BOX;
        IToolbarCombo* box = toolbar_ ? toolbar_->FindCombo(id) : nullptr;
        if (!box) break;
        // A font name other than "N/A" goes through ShowText, which may show a name the box does
        // not list. "N/A" and point sizes only select a matching entry, so the box is left as it
        // was when none matches.
        if (c == CTVLResGNRLDoc::kColFont && !IsNotAvailable(row, c)) {
          box->ShowText(cell);
        } else {
          box->SelectText(cell);
        }
        break;
      }
      case CTVLResGNRLDoc::kColStyle:
        // The style column only sets the bold state, which the bold command's check mark reads
        // through IsBold.
        bold_ = ShowsBold(cell);
        break;
      case CTVLResGNRLDoc::kColValue:
        if (IToolbarEdit* box = toolbar_ ? toolbar_->FindEdit(IDC_VALUE_BOX) : nullptr)
          box->SetText(IsNotAvailable(row, c) ? std::string() : cell);
        break;
      default:
        break;
    }
  }
}

// ---- Notifications -----------------------------------------------------------------------------

void GnrlViewLogic::OnItemChanged() {
  // Selection changes before the timer fires fold into the pending one, so the toolbar syncs once
  // per burst.
  if (syncPending_) return;
  syncPending_ = true;
  if (host_) host_->StartTimer(kTimerSync, kSyncDelay);
}

void GnrlViewLogic::OnTimer(int timer) {
  if (timer == kTimerSync) {
    syncPending_ = false;
    // The whole selected row goes to the toolbar; the column argument is ignored because `all` is
    // true.
    SyncFontToolbar(kColumnCount - 1, true);
  } else if (timer == kTimerReopen) {
    if (host_) host_->ReopenInPlaceEditor();
  }
}

// ---- In-place editors --------------------------------------------------------------------------

void GnrlViewLogic::OnListDblClk(int col) {
  int row = 0;
  // A column without an in-place editor opens nothing; this includes -1 and the key and
  // description columns.
  if (!GetSelectedRow(row) || EditorOfColumn(col) == InPlaceEditorKind::None) return;
  if (IsNotAvailable(row, col)) return;
  SetEditCell(row, col);
  // A double click clips the editor to the view, while commands open it unclipped.
  if (host_) host_->OpenInPlaceEditor(Cell(row, col), true);
}

void GnrlViewLogic::OpenEditorOnSelectedRow(int col) {
  int row = 0;
  if (!GetSelectedRow(row)) return;
  // Unlike a double click, this opens the editor without checking for "N/A" or for the column's
  // editor kind.
  SetEditCell(row, col);
  if (host_) host_->OpenInPlaceEditor(Cell(row, col), false);
}

void GnrlViewLogic::OnEndInPlaceEdit(const std::string& text) {
  // An editor that loses the focus as its window goes has nothing left to change.
  if (!GetDocument()) return;
  // A combo choice is applied as chosen, with no trimming and no reopening when the document
  // refuses it.
  if (EditorOfColumn(editCol_) == InPlaceEditorKind::Combo) {
    ApplyCellText(text);
    return;
  }
  const std::string trimmed(TrimBlanks(text));
  bool refused = false;
  // A point size outside kMinPointSize to kMaxPointSize is stopped here, with the message shown
  // and the document untouched.
  if (editCol_ == CTVLResGNRLDoc::kColPoint && !IsPointSizeAllowed(trimmed)) {
    AppMessageBox(LoadResString(IDS_POINT_SIZE_INVALID), MbIcon::None);
    refused = true;
  } else {
    ApplyCellText(trimmed, &refused);
  }
  // What the user typed is not lost: the edit comes back with it, to be mended.
  if (refused && host_) host_->StartTimer(kTimerReopen, kReopenDelay);
}

// ---- Commands ----------------------------------------------------------------------------------

void GnrlViewLogic::OnFontName() { OpenEditorOnSelectedRow(CTVLResGNRLDoc::kColFont); }

void GnrlViewLogic::OnFontSize() { OpenEditorOnSelectedRow(CTVLResGNRLDoc::kColPoint); }

void GnrlViewLogic::OnBold() {
  int row = 0;
  if (!GetSelectedRow(row)) return;
  // bold_ is flipped before applying, so the style written is the opposite of what the toolbar
  // showed, e.g. bold when it showed regular.
  bold_ = !bold_;
  SetEditCell(row, CTVLResGNRLDoc::kColStyle);
  // ApplyCellText skips the change when the cell already holds this style text.
  ApplyCellText(LoadResString(bold_ ? IDS_STYLE_BOLD : IDS_STYLE_REGULAR));
}

void GnrlViewLogic::OnValue() {
  int row = 0;
  if (!GetSelectedRow(row)) return;
  SetEditCell(row, CTVLResGNRLDoc::kColValue);
  IToolbarEdit* box = toolbar_ ? toolbar_->FindEdit(IDC_VALUE_BOX) : nullptr;
  // While the toolbar's value box has the focus, its text is applied directly, and only if the box
  // is visible; otherwise the command opens the in-place edit on the value column.
  if (box && box->HasFocus()) {
    if (box->IsVisible()) ApplyCellText(box->Text());
    return;
  }
  if (host_) host_->OpenInPlaceEditor(Cell(row, CTVLResGNRLDoc::kColValue), false);
}

void GnrlViewLogic::OnFontBoxSelEndOk() {
  int row = 0;
  IToolbarCombo* box = toolbar_ ? toolbar_->FindCombo(IDC_FONT_NAME_BOX) : nullptr;
  if (!GetSelectedRow(row) || !box) return;
  SetEditCell(row, CTVLResGNRLDoc::kColFont);
  // SelectedText is "" when no entry is selected, and that text still goes to ApplyCellText.
  ApplyCellText(box->SelectedText());
}

void GnrlViewLogic::OnSizeBoxSelEndOk() {
  int row = 0;
  IToolbarCombo* box = toolbar_ ? toolbar_->FindCombo(IDC_FONT_SIZE_BOX) : nullptr;
  if (!GetSelectedRow(row) || !box) return;
  SetEditCell(row, CTVLResGNRLDoc::kColPoint);
  ApplyCellText(box->SelectedText());
}

void GnrlViewLogic::OnSizeBoxCommand() {
  int row = 0;
  IToolbarCombo* box = toolbar_ ? toolbar_->FindCombo(IDC_FONT_SIZE_BOX) : nullptr;
  if (!GetSelectedRow(row) || !box) return;
  // The window text covers a size that was typed rather than chosen; an empty text changes
  // nothing.
  const std::string text = box->WindowText();
  if (text.empty()) return;
  SetEditCell(row, CTVLResGNRLDoc::kColPoint);
  ApplyCellText(text);
}

bool GnrlViewLogic::CanUndo() const {
  const CTVLResGNRLDoc* doc = GetDocument();
  return doc && doc->HasUndoStep();
}

bool GnrlViewLogic::CanRedo() const {
  const CTVLResGNRLDoc* doc = GetDocument();
  return doc && doc->HasRedoStep();
}

void GnrlViewLogic::OnUndo() { UndoRedo(true); }

void GnrlViewLogic::OnRedo() { UndoRedo(false); }

void GnrlViewLogic::UndoRedo(bool undo) {
  CTVLResGNRLDoc* doc = GetDocument();
  GNRLItem item;
  int index = 0;
  // The document sets `index` to the row its step touched; with no document or no step nothing
  // happens.
  if (!doc || !doc->UndoRedo(item, index, undo)) return;
  // The row is re-read from the document, and the other views get the same row's hint.
  RefreshRow(index);
  NotifyOthers(*doc, index);
  // The bold button shows the selected row's style as it is now; the boxes keep their texts.
  int row = 0;
  // The bold state follows only when the changed row is the selected one; an undo on another row
  // leaves it as it was.
  if (GetSelectedRow(row) && row == index)
    bold_ = ShowsBold(Cell(row, CTVLResGNRLDoc::kColStyle));
}

}  // namespace tvl
