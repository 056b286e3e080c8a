/*
 * Keeps the rows of one type of the resource document, the selection on them and a key table used
 * to find an item's position by label. BuildRows makes the rows; FillList, FillListAt, Refill and
 * Clear then tell the observer to reset and push a selection through ApplySelection, which hands
 * it back to the observer. SetSelection takes the user's selection without echoing it. Each
 * selection change shows the selected item's value through the editor host, which falls back to a
 * host that does nothing. keys_ is indexed lazily by label and by position, and each change to it
 * invalidates that index.
 */
#include "editor/res_list.h"

#include <algorithm>
#include <unordered_set>

#include "csf/resource_doc.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// A value wider than 72 columns is cut to 70 and given "...", so a 100-column value shows as 73
// columns.
constexpr std::size_t kRowWholeWidth = 72;
constexpr std::size_t kRowCutWidth = 70;
// The counts string begins with six blanks; one of them stays.
constexpr std::size_t kCountsTrim = 5;

// Stands in when no host is set, so list code can always call the host.
class NullHost : public IEditorHost {
 public:
  void SetCountsText(const std::string&) override {}
  void SetOutputText(const std::string&) override {}
  void ClearOutputIfNoDocument() override {}
  void SetNewTypeEnabled(bool) override {}
};

NullHost g_nullHost;
IEditorHost* g_host = &g_nullHost;

}  // namespace

IEditorHost& EditorHost() { return *g_host; }
// A null host resets to the do-nothing host, so EditorHost never hands out a null reference.
void SetEditorHost(IEditorHost* host) { g_host = host ? host : &g_nullHost; }

std::string RowForm(std::string_view value) {
  // A value of at most 72 bytes is kept without measuring its display width.
  if (value.size() <= kRowWholeWidth || DisplayWidth(value) <= kRowWholeWidth)
    return std::string(value);
  std::string out(CutToWidth(value, kRowCutWidth));
  out += "...";
  return out;
}

int KeyDigits(int count) {
  // Decimal digits of count, at least one: 0 and 9 give 1, 10 gives 2, 1234 gives 4.
  int digits = 1;
  for (; count >= 10; count /= 10) ++digits;
  return digits;
}

void ResList::MakeCells(ResRow& row, const CResItem& item) const {
  row.label = item.m_strName;
  row.value.clear();
  row.extra.clear();
  // An item with no values gets empty value and extra cells.
  if (item.GetValueCount() > 0) {
    row.value = RowForm(item.GetValue(-1));
    row.extra = item.GetExtra(-1);
  }
  row.index = item.m_nCur;
  row.pos = item.m_nPos;
}

void ResList::BuildRows(std::string_view type) {
  rows_.clear();
  keys_.clear();
  InvalidateIndex();
  type_ = std::string(type);
  const int count = doc_ ? doc_->GetItemCount() : 0;
  keyDigits_ = KeyDigits(count);
  // The key width is still set for an empty document, so KeyText works on it.
  if (count == 0) return;

  // The items of a type end at its recorded last position; nothing after it can belong to it.
  const int last = doc_->FindTypePosition(type, false);
  const auto& items = doc_->GetItems();
  for (int pos = 0; pos <= last && pos < count; ++pos) {
    const CResItem& item = items[static_cast<std::size_t>(pos)];
    // Items match their type ignoring case.
    if (!EqualNoCase(ItemType(item.m_strName), type)) continue;
    ResRow row;
    MakeCells(row, item);
    // The id lets SelectPosition and Refill tell later whether the item at this position is still
    // the one the row was made from.
    row.id = doc_->GetItemId(pos);
    // One key per row, in row order, with the item's own position.
    keys_.push_back({item.m_nPos, item.m_strName});
    rows_.push_back(std::move(row));
  }
}

int ResList::RowOfLabel(std::string_view name) const {
  // An exact match wins at once; otherwise the first match ignoring case is kept, and -1 if none.
  int other = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].label == name) return static_cast<int>(i);
    if (other < 0 && EqualNoCase(rows_[i].label, name)) other = static_cast<int>(i);
  }
  return other;
}

int ResList::RowOfPosition(int pos) const {
  // Rows stand in position order.
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), pos,
                                   [](const ResRow& r, int p) { return r.pos < p; });
  return it != rows_.end() && it->pos == pos ? static_cast<int>(it - rows_.begin()) : -1;
}

void ResList::ShowFilled(int found, bool openEditor) {
  // When nothing is found, row 0 is still selected, but without scrolling to it.
  const int row = found < 0 ? 0 : found;
  if (observer_) observer_->OnRowsReset();
  if (rows_.empty())
    ApplySelection({}, -1, false);
  else
    ApplySelection({row}, row, found >= 0);
  UpdateStatusText();
  // The editor opens only when there is a row and a callback.
  if (openEditor && !rows_.empty() && onEditItem) onEditItem(row);
}

void ResList::FillList(std::string_view type, std::optional<std::string_view> selectName,
                       bool openEditor) {
  BuildRows(type);
  ShowFilled(selectName ? RowOfLabel(*selectName) : -1, openEditor);
}

void ResList::FillListAt(std::string_view type, int pos, bool openEditor) {
  BuildRows(type);
  ShowFilled(RowOfPosition(pos), openEditor);
}

bool ResList::SelectPosition(int pos, bool openEditor) {
  const int row = RowOfPosition(pos);
  // A row made before the item at its position changed stands for another item.
  if (!doc_ || row < 0 || pos >= doc_->GetItemCount() ||
      rows_[static_cast<std::size_t>(row)].id != doc_->GetItemId(pos))
    return false;
  // The row is remade from the item as it is now before it is shown.
  MakeCells(rows_[static_cast<std::size_t>(row)], doc_->GetItems()[static_cast<std::size_t>(pos)]);
  if (observer_) observer_->OnRowChanged(row);
  ApplySelection({row}, row, true);
  if (openEditor && onEditItem) onEditItem(row);
  return true;
}

void ResList::Refill() {
  if (!type_) return;
  std::unordered_set<std::uint64_t> ids;
  std::unordered_set<int> positions;
  // Ids and positions are taken before BuildRows, since row numbers can shift when the rows are
  // remade.
  for (int r : selected_) {
    ids.insert(rows_[static_cast<std::size_t>(r)].id);
    positions.insert(rows_[static_cast<std::size_t>(r)].pos);
  }
  // With no focus row, id 0 stands for none.
  const std::uint64_t focusId = focus_ >= 0 ? rows_[static_cast<std::size_t>(focus_)].id : 0;

  // Copied because BuildRows assigns type_ from its argument, which would otherwise view type_
  // itself.
  const std::string type = *type_;
  BuildRows(type);
  std::vector<int> rows;
  int focus = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!ids.count(rows_[i].id)) continue;
    rows.push_back(static_cast<int>(i));
    if (rows_[i].id == focusId) focus = static_cast<int>(i);
  }
  if (rows.empty()) {
    // The selected items are gone: keep the place in the list.
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (positions.count(rows_[i].pos)) rows.push_back(static_cast<int>(i));
  }
  // Failing both, the first row is selected when the list has rows.
  if (rows.empty() && !rows_.empty()) rows.push_back(0);
  // When the focused item is gone, the first selected row takes the focus.
  if (focus < 0 && !rows.empty()) focus = rows.front();
  if (observer_) observer_->OnRowsReset();
  ApplySelection(std::move(rows), focus, true);
  UpdateStatusText();
}

void ResList::Clear() {
  rows_.clear();
  keys_.clear();
  InvalidateIndex();
  type_.reset();
  if (observer_) observer_->OnRowsReset();
  ApplySelection({}, -1, false);
  UpdateStatusText();
}

std::string ResList::CountsText() const {
  const int total = doc_ ? doc_->GetItemCount() : 0;
  std::string text = Format(LoadResString(IDS_COUNTS_FORMAT), typeCount_,
                            static_cast<int>(rows_.size()), total);
  text.erase(0, std::min(kCountsTrim, text.size()));
  return text;
}

void ResList::UpdateStatusText() { Host().SetCountsText(CountsText()); }

void ResList::OnFrameClose() { Host().ClearOutputIfNoDocument(); }

std::string ResList::KeyText(const ResKey& key) const {
  // Position zero-padded to keyDigits_, then the label: with 3 digits, position 7 and label "A"
  // give "007A".
  return Format("%0*d", keyDigits_, key.pos) + key.label;
}

void ResList::EnsureIndex() const {
  // The index is rebuilt only after something invalidated it.
  if (indexValid_) return;
  keyByLabel_.clear();
  keyByPos_.clear();
  keyByLabel_.reserve(keys_.size());
  keyByPos_.reserve(keys_.size());
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    keyByLabel_.emplace(keys_[i].label, static_cast<int>(i));
    keyByPos_.emplace(keys_[i].pos, static_cast<int>(i));
  }
  indexValid_ = true;
}

int ResList::FindPosition(std::string_view name, bool useKeys) const {
  // With keys, only this type's labels are searched, and matched exactly; otherwise the whole
  // document is scanned, with an exact match first and the first match ignoring case as fallback.
  if (useKeys) {
    EnsureIndex();
    const auto it = keyByLabel_.find(name);
    return it == keyByLabel_.end() ? -1 : keys_[static_cast<std::size_t>(it->second)].pos;
  }
  if (!doc_) return -1;
  int other = -1;
  for (const CResItem& item : doc_->GetItems()) {
    if (item.m_strName == name) return item.m_nPos;
    if (other < 0 && EqualNoCase(item.m_strName, name)) other = item.m_nPos;
  }
  return other;
}

void ResList::UpdateKeyList(std::string_view name, int position, bool remove) {
  if (remove) {
    // Two keys may bear the same label: the one of that position goes.
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const ResKey& k) {
      return k.pos == position && k.label == name;
    });
    // Without a key at that position, the first key of that label goes.
    if (it == keys_.end())
      it = std::find_if(keys_.begin(), keys_.end(),
                        [&](const ResKey& k) { return k.label == name; });
    if (it != keys_.end()) keys_.erase(it);
  } else {
    keys_.push_back({position, std::string(name)});
  }
  InvalidateIndex();
}

int ResList::ResolveRow(int row) const {
  if (!doc_ || row < 0 || row >= static_cast<int>(rows_.size())) return -1;
  const ResRow& r = rows_[static_cast<std::size_t>(row)];
  // The row's own key first, so that two items of the same label stay apart.
  EnsureIndex();
  int pos = -1;
  // The row's own position counts only if its key there still bears the row's label; otherwise the
  // label is looked up.
  if (const auto it = keyByPos_.find(r.pos);
      it != keyByPos_.end() && keys_[static_cast<std::size_t>(it->second)].label == r.label) {
    pos = r.pos;
  } else {
    pos = FindPosition(r.label, true);
  }
  if (pos < 0 || pos >= doc_->GetItemCount()) return -1;
  // The position must still hold an item of that label, or the row is stale.
  if (doc_->GetItems()[static_cast<std::size_t>(pos)].m_strName != r.label) return -1;
  return pos;
}

int ResList::LastSelectedRow() const {
  int last = -1;
  int lastScreen = -1;
  for (int row : selected_) {
    // Without an observer, list order stands for screen order.
    const int screen = observer_ ? observer_->ScreenRowOf(row) : row;
    if (screen > lastScreen) {
      lastScreen = screen;
      last = row;
    }
  }
  return last;
}

bool ResList::GetSelectedItem(CResItem& out) const {
  if (selected_.empty()) return false;
  for (int row : selected_)
    if (ResolveRow(row) < 0) return false;
  const int pos = ResolveRow(LastSelectedRow());
  if (pos < 0) return false;
  out = doc_->GetItems()[static_cast<std::size_t>(pos)];
  // Only the current value is passed through ToCrLf; the document's item is left alone.
  if (out.GetValueCount() > 0) out.SetValue(ToCrLf(out.GetValue(-1)), -1);
  return true;
}

void ResList::ApplySelection(std::vector<int> rows, int focus, bool scroll) {
  // Sorted and without duplicates, which OnSelectionReset needs to merge runs of rows.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  selected_ = std::move(rows);
  focus_ = focus;
  if (observer_) observer_->OnSelectionReset(focus_, scroll);
  ShowSelectionOutput();
}

void ResList::SetSelection(std::vector<int> rows, int focus) {
  const int n = static_cast<int>(rows_.size());
  // Rows out of range are dropped, and nothing is sent back to the observer, which made this
  // selection.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [n](int r) { return r < 0 || r >= n; }),
             rows.end());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  selected_ = std::move(rows);
  focus_ = focus >= 0 && focus < n ? focus : -1;
  ShowSelectionOutput();
}

void ResList::ShowSelectionOutput() const {
  CResItem item;
  if (GetSelectedItem(item)) Host().SetOutputText(item.GetValue(-1));
}

void ResList::OnSetFocus() {
  ShowSelectionOutput();
  // The new-type command is enabled only while a loaded document is bound.
  Host().SetNewTypeEnabled(doc_ && doc_->IsLoaded());
}

}  // namespace tvl
