/*
 * Keeps a CSF table's items, their types and the undo and redo stacks in step. Edits enter through
 * ApplyItemOp, which checks a request, applies it and pushes a snapshot of what it replaced.
 * StepRecord pops a snapshot, applies it the other way and pushes its reverse. Every structural
 * change passes through InsertItem or RemoveItem, which keep m_nPos equal to the index, m_itemIds
 * parallel, each type's last position current and a PositionShift logged. Type entries are updated
 * item by item; they are rebuilt in full only for a new or loaded table.
 */
#include "csf/resource_doc.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/progress.h"
#include "platform/random_source.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// Error codes of the document (area "C").
constexpr int kBadPosition = 6;
constexpr int kWrongName = 7;
constexpr int kTypeNotFound = 10;
constexpr int kUndoFailed = 11;
constexpr int kRedoFailed = 14;
constexpr int kUndoInsertNoType = 22;
constexpr int kRedoDeleteNoType = 23;

// Brings the parallel arrays of an item from outside to the length of its values.
void LevelArrays(CResItem& item) {
  // Shorter arrays are padded with "", 0 and 0; longer ones are cut to the number of values.
  const std::size_t n = item.m_aValues.size();
  item.m_aExtras.resize(n);
  item.m_aWide.resize(n, 0);
  item.m_aWForm.resize(n, 0);
}

// A new item marked as a label without strings (a pasted one) goes in as one again, as long as
// its placeholder is still empty.
void StoreWithoutStringsIfMarked(CResItem& item) {
  // The mark is cleared whatever happens, since inside the document m_nOp holds that state. The
  // item keeps op 0 only if it then passes WritesWithoutStrings; otherwise it gets its request
  // code back.
  const bool mark = item.m_bNoStrings;
  item.m_bNoStrings = false;
  if (!mark) return;
  const int op = item.m_nOp;
  item.m_nOp = ITEM_STATE_NO_STRINGS;
  if (!item.WritesWithoutStrings()) item.m_nOp = op;
}

bool IsDelete(int code) { return code == ITEM_DELETE || code == ITEM_DELETE_TYPE; }
bool IsContentChange(int code) {
  return code == ITEM_MODIFY || code == ITEM_PASTE_CONTENT || code == ITEM_RENAME;
}

}  // namespace

bool CTVLResEditorDoc::OnNewDocument() {
  m_header = CsfHeader{};
  m_items.clear();
  m_itemIds.clear();
  m_bLoaded = false;
  m_undo.clear();
  m_redo.clear();
  m_shifts.clear();
  // A new table number makes every ItemPlace taken from the previous table resolve to -1, and
  // m_shifts restarts from empty as well.
  m_tableNumber = NewTableNumber();
  RebuildTypes();
  SetModifiedFlag(false);
  return true;
}

bool CTVLResEditorDoc::OnOpenDocument(const std::string& path) {
  Bytes data;
  if (!ReadWholeFileOrReport(path, data, IDS_CSF_OPEN_FAILED, MbIcon::Error)) return false;
  if (!LoadFromBytes(data)) return false;
  SetPathName(path);
  return true;
}

bool CTVLResEditorDoc::OnSaveDocument(const std::string& path) {
  Bytes data;
  if (!SaveToBytes(data)) return false;
  std::string error;
  if (!WriteFileAtomic(path, data, &error)) {
    AppMessageBox(Format(LoadResString(IDS_CSF_SAVE_FAILED), PathForDisplay(path), error),
                  MbIcon::Error);
    return false;
  }
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

bool CTVLResEditorDoc::LoadFromBytes(ByteSpan data) {
  IRandomSource& random = Random();
  random.Seed(TimeSeed());
  CsfReadOptions options;
  options.editInfoDraw = random.Next();
  options.progress = &StatusProgress();
  CsfTable table;
  // TakeTable runs only after a clean read, so a failed read leaves the document's items, stacks
  // and types as they were.
  if (const int code = ReadCsf(data, table, options); code != CSF_OK) {
    ShowLoadError(code);
    return false;
  }
  TakeTable(std::move(table));
  return true;
}

bool CTVLResEditorDoc::SaveToBytes(Bytes& out) const {
  CsfWriteProblem problem;
  if (!WriteCsf(m_items, m_header, out, &problem)) {
    AppMessageBox(DescribeCsfProblem(problem), MbIcon::Error);
    return false;
  }
  return true;
}

void CTVLResEditorDoc::TakeTable(CsfTable&& table) {
  m_header = table.header;
  m_items = std::move(table.items);
  m_itemIds.resize(m_items.size());
  // Ids come from a counter that no new or loaded table resets, so ids from an earlier table do
  // not recur.
  for (auto& id : m_itemIds) id = m_nextItemId++;
  m_bLoaded = true;
  m_undo.clear();
  m_redo.clear();
  m_shifts.clear();
  m_tableNumber = NewTableNumber();
  RebuildTypes();
  // The edit-information label alone does not make the table modified.
  SetModifiedFlag(false);
}

std::uint64_t CTVLResEditorDoc::GetItemId(int pos) const {
  return pos >= 0 && pos < static_cast<int>(m_itemIds.size()) ? m_itemIds[pos] : 0;
}

std::uint64_t CTVLResEditorDoc::NewTableNumber() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void CTVLResEditorDoc::FollowShift(const PositionShift& shift, int& pos, bool& gone) {
  // Take an item followed at 3. An insert at 3 moves it to 4, and a removal at 3 marks it gone.
  // Once it is gone, an insert at 3 leaves it at 3, before the new item, while an insert at 2
  // moves it to 4.
  if (shift.delta > 0) {
    if (gone ? pos > shift.pos : pos >= shift.pos) ++pos;
  } else if (pos > shift.pos) {
    --pos;
  } else if (pos == shift.pos) {
    gone = true;
  }
}

ItemPlace CTVLResEditorDoc::PlaceOf(int pos) const { return {m_tableNumber, pos, m_shifts.size()}; }

int CTVLResEditorDoc::FollowPlace(const ItemPlace& place) const {
  if (place.table != m_tableNumber || place.shiftsSeen > m_shifts.size()) return -1;
  int pos = place.pos;
  bool gone = false;
  // Only the shifts logged after the place was taken are replayed, stopping at the one that
  // removes the item. For example, position 5 with an insert at 2 and then a removal at 6 becomes
  // 6, then gone, giving -1.
  for (std::size_t i = place.shiftsSeen; i < m_shifts.size() && !gone; ++i)
    FollowShift(m_shifts[i], pos, gone);
  return gone || pos < 0 || pos >= GetItemCount() ? -1 : pos;
}

int CTVLResEditorDoc::FindLabel(std::string_view label, int except) const {
  for (const CResItem& item : m_items)
    if (item.m_nPos != except && EqualNoCase(item.m_strName, label)) return item.m_nPos;
  return -1;
}

void CTVLResEditorDoc::SetCurrentValue(int pos, int index) {
  if (pos < 0 || pos >= GetItemCount()) return;
  CResItem& item = m_items[pos];
  if (index >= 0 && index < item.GetValueCount()) item.m_nCur = index;
}

// ---- edit requests ----

int CTVLResEditorDoc::ApplyItemOp(CResItem request, int /*unused*/) {
  // A request from outside may have short arrays. Levelling them first lets every later step index
  // all four arrays by value number.
  LevelArrays(request);
  const int code = request.m_nOp;
  const int count = GetItemCount();
  if (code == ITEM_APPEND || code == ITEM_INSERT) StoreWithoutStringsIfMarked(request);
  if ((code == ITEM_APPEND || code == ITEM_INSERT || code == ITEM_RENAME) &&
      !LabelFits(request.m_strName)) {
    ShowLabelTooLong(request.m_strName);
    return -1;
  }

  if (code == ITEM_APPEND) {
    // Appended at the end whatever position the request names, so positions stay indexes.
    request.m_nPos = count;
    InsertItem(count, request);
    // The undo record's m_nPos is count, which is where the undo's TakeOut step checks for this
    // label.
    PushUndo({std::move(request), ITEM_APPEND, {}});
    return 0;
  }
  if (code == ITEM_INSERT) {
    if (count == 0) return -1;
    // The new item goes right after the type's current last item: with that item at 4, it is
    // inserted at 5 and 5 is returned. A type not yet in the table is refused with kTypeNotFound.
    const int t = FindTypePosition(request.m_strName, true);
    if (t < 0 || t >= count) {
      ShowOperationError(kTypeNotFound, "C");
      return -1;
    }
    request.m_nPos = t + 1;
    InsertItem(t + 1, request);
    PushUndo({std::move(request), ITEM_INSERT, {}});
    return t + 1;
  }
  if (!IsContentChange(code) && !IsDelete(code)) return -1;
  if (count == 0) return -1;
  const int pos = request.m_nPos;
  if (pos < 0 || pos >= count) {
    ShowOperationError(kBadPosition, "C");
    return -1;
  }
  // A rename carries the new name, so it cannot be matched against the item. Every other request
  // must name the item at pos, in any letter case.
  if (code != ITEM_RENAME && !NameAt(pos, request.m_strName)) {
    ShowOperationError(kWrongName, "C");
    return -1;
  }
  // The record holds the item as it was before the change. For a rename, otherName is the new
  // name, which the undo expects to find on the item.
  UndoRecord record{m_items[pos], code, {}};
  if (IsDelete(code)) {
    RemoveItem(pos);
  } else {
    if (code == ITEM_RENAME) record.otherName = request.m_strName;
    ReplaceContent(pos, request);
  }
  PushUndo(std::move(record));
  return 0;
}

namespace {

// What taking a record back (undo) or doing it again (redo) does to the table. A content change
// puts the record's item in place of the one there, both ways; a delete is undone by putting its
// item back and redone by taking it out again; an insert or append the other way round.
enum class UndoStep { Replace, PutBack, TakeOut, None };

UndoStep StepOf(int code, bool undo) {
  if (IsContentChange(code)) return UndoStep::Replace;
  if (IsDelete(code)) return undo ? UndoStep::PutBack : UndoStep::TakeOut;
  if (code == ITEM_INSERT || code == ITEM_APPEND) return undo ? UndoStep::TakeOut : UndoStep::PutBack;
  return UndoStep::None;
}

}  // namespace

std::optional<std::string> CTVLResEditorDoc::Undo(int& code, int* selectPos) {
  return StepRecord(true, code, selectPos);
}

std::optional<std::string> CTVLResEditorDoc::Redo(int& code, int* selectPos) {
  return StepRecord(false, code, selectPos);
}

std::optional<std::string> CTVLResEditorDoc::StepRecord(bool undo, int& code, int* selectPos) {
  std::vector<UndoRecord>& from = undo ? m_undo : m_redo;
  std::vector<UndoRecord>& to = undo ? m_redo : m_undo;
  const int failed = undo ? kUndoFailed : kRedoFailed;
  if (selectPos) *selectPos = -1;
  if (from.empty()) return std::nullopt;
  const UndoRecord& s = from.back();
  code = s.code;
  const int pos = s.item.m_nPos;
  const int count = GetItemCount();
  const std::string& name = s.item.m_strName;

  // By default the result is the record's label at the record's position; the TakeOut step may
  // move it to the type's last item or clear it.
  std::optional<std::string> result = name;
  UndoRecord reverse;
  int at = pos;  // the position of the item the result names
  switch (StepOf(s.code, undo)) {
    case UndoStep::Replace: {
      // A rename's record holds the name on the other side: the one the item has now.
      const std::string& expected = s.code == ITEM_RENAME ? s.otherName : name;
      if (pos < 0 || pos >= count || !NameAt(pos, expected)) {
        ShowOperationError(failed, "C");
        return std::nullopt;
      }
      // The reverse holds the item as it stands now, and for a rename its otherName is the name
      // about to be restored. So undoing old to new checks for new, restores old and leaves a redo
      // that checks for old.
      reverse = {m_items[pos], s.code, s.code == ITEM_RENAME ? name : std::string()};
      ReplaceContent(pos, s.item);
      break;
    }
    case UndoStep::PutBack: {
      // pos may equal count: an item deleted from the end goes back after the last one.
      if (pos < 0 || pos > count) {
        ShowOperationError(failed, "C");
        return std::nullopt;
      }
      CResItem item = s.item;
      // A deleted label without strings stays one; any other comes back marked by the delete.
      if (IsDelete(s.code) && item.m_nOp != ITEM_STATE_NO_STRINGS) item.m_nOp = s.code;
      reverse = {item, s.code, {}};
      InsertItem(pos, std::move(item));
      break;
    }
    case UndoStep::TakeOut: {
      if (pos < 0 || pos >= count || !NameAt(pos, name)) {
        ShowOperationError(failed, "C");
        return std::nullopt;
      }
      reverse = {m_items[pos], s.code, {}};
      RemoveItem(pos);
      // The last item left in the type is selected; an append, or a whole type deleted, leaves
      // nothing to select.
      if (s.code == ITEM_APPEND || s.code == ITEM_DELETE_TYPE) {
        result.reset();
      } else {
        // This is looked up after the removal, so it finds the type's remaining last item. A type
        // that the removal emptied gives -1 and the undo-insert or redo-delete error.
        const int t = FindTypePosition(name, true);
        if (t >= 0 && t < GetItemCount()) {
          result = m_items[t].m_strName;
          at = t;
        } else {
          result.reset();
          ShowOperationError(undo ? kUndoInsertNoType : kRedoDeleteNoType, "C");
        }
      }
      break;
    }
    case UndoStep::None:  // a record of no known request; dropped without effect
      from.pop_back();
      return std::nullopt;
  }
  from.pop_back();
  to.push_back(std::move(reverse));
  SetModifiedFlag(true);
  if (selectPos && result) *selectPos = at;
  return result;
}

void CTVLResEditorDoc::PushUndo(UndoRecord record) {
  m_undo.push_back(std::move(record));
  // A new edit drops the redo stack, whose records assumed the table as it stood before this edit.
  m_redo.clear();
  SetModifiedFlag(true);
}

bool CTVLResEditorDoc::NameAt(int pos, std::string_view name) const {
  return EqualNoCase(m_items[pos].m_strName, name);
}

// ---- the item list ----

void CTVLResEditorDoc::ReplaceContent(int pos, const CResItem& from) {
  CResItem& item = m_items[pos];
  // Type entries change only when the folded types differ: renaming "gui:a" to "GUI:b" keeps the
  // entry, its count and its last position.
  const bool typeChanges = TypeKey(ItemType(item.m_strName)) != TypeKey(ItemType(from.m_strName));
  if (typeChanges) RemoveItemFromType(item.m_strName, pos);
  // The item keeps its own state code (read, or without strings). The request's m_nOp is an edit
  // code, and its no-strings mark is dropped as well.
  const int op = item.m_nOp;
  item = from;
  item.m_nOp = op;
  item.m_nPos = pos;
  item.m_bNoStrings = false;
  LevelArrays(item);
  if (typeChanges) AddItemToType(item.m_strName, pos);
}

void CTVLResEditorDoc::InsertItem(int pos, CResItem item) {
  item.m_nPos = pos;
  const std::string name = item.m_strName;
  m_items.insert(m_items.begin() + pos, std::move(item));
  m_itemIds.insert(m_itemIds.begin() + pos, m_nextItemId++);
  for (std::size_t i = pos + 1; i < m_items.size(); ++i) ++m_items[i].m_nPos;
  // The shift happens before the new item is registered, so a type whose last item was at pos
  // moves to pos+1. The new item's own type then takes the larger of its last position and pos.
  ShiftTypeLast(pos, +1);
  AddItemToType(name, pos);
  m_shifts.push_back({pos, +1});
}

void CTVLResEditorDoc::RemoveItem(int pos) {
  const std::string name = m_items[pos].m_strName;
  // This runs before the shift; afterwards, the type's last item at pos+1 would read as pos and be
  // taken for the removed one.
  RemoveItemFromType(name, pos);
  m_items.erase(m_items.begin() + pos);
  m_itemIds.erase(m_itemIds.begin() + pos);
  for (std::size_t i = pos; i < m_items.size(); ++i) --m_items[i].m_nPos;
  ShiftTypeLast(pos + 1, -1);
  m_shifts.push_back({pos, -1});
}

// ---- types ----

int CTVLResEditorDoc::FindTypePosition(std::string_view text, bool isLabel) const {
  const int index = TypeIndex(isLabel ? ItemType(text) : text);
  return index < 0 ? -1 : m_aTypeLast[index];
}

int CTVLResEditorDoc::TypeIndex(std::string_view type) const {
  const auto it = m_typeIndex.find(TypeKey(type));
  return it == m_typeIndex.end() ? -1 : it->second;
}

void CTVLResEditorDoc::RebuildTypes() {
  m_aTypes.clear();
  m_aTypeLast.clear();
  m_typeCount.clear();
  m_typeIndex.clear();
  for (const CResItem& item : m_items) AddItemToType(item.m_strName, item.m_nPos);
}

void CTVLResEditorDoc::AddItemToType(std::string_view name, int pos) {
  const std::string_view type = ItemType(name);
  // A new folded key gets the next index, and the stored name keeps the spelling of the first item
  // seen, so "gui:" and "GUI:" share one entry.
  const auto [it, added] = m_typeIndex.try_emplace(TypeKey(type), static_cast<int>(m_aTypes.size()));
  if (added) {
    m_aTypes.emplace_back(type);
    m_aTypeLast.push_back(pos);
    m_typeCount.push_back(1);
    return;
  }
  ++m_typeCount[it->second];
  m_aTypeLast[it->second] = std::max(m_aTypeLast[it->second], pos);
}

// The item at `pos` leaves its type (it is still in the list, or was just taken out of it).
void CTVLResEditorDoc::RemoveItemFromType(std::string_view name, int pos) {
  const std::string key = TypeKey(ItemType(name));
  const auto it = m_typeIndex.find(key);
  if (it == m_typeIndex.end()) return;
  const int index = it->second;
  // A type leaves when its count reaches zero. The indexes of later types in m_typeIndex drop by
  // one to match the shortened arrays.
  if (--m_typeCount[index] == 0) {
    m_typeIndex.erase(it);
    m_aTypes.erase(m_aTypes.begin() + index);
    m_aTypeLast.erase(m_aTypeLast.begin() + index);
    m_typeCount.erase(m_typeCount.begin() + index);
    for (auto& entry : m_typeIndex) {
      if (entry.second > index) --entry.second;
    }
    return;
  }
  if (m_aTypeLast[index] != pos) return;
  // The type's last item leaves: the one before it becomes the last.
  for (int p = pos - 1; p >= 0; --p) {
    if (TypeKey(ItemType(m_items[p].m_strName)) == key) {
      m_aTypeLast[index] = p;
      return;
    }
  }
}

void CTVLResEditorDoc::ShiftTypeLast(int from, int delta) {
  for (int& last : m_aTypeLast) {
    // ShiftTypeLast(5, +1) turns last positions 5 and 8 into 6 and 9 and leaves 4 as it is.
    if (last >= from) last += delta;
  }
}

// ---- messages ----

void CTVLResEditorDoc::ShowOperationError(int code, const char* area) {
  AppMessageBox(Format(LoadResString(IDS_OPERATION_FAILED), area, code), MbIcon::Error);
}

void CTVLResEditorDoc::ShowLabelTooLong(std::string_view label) {
  AppMessageBox(Format(LoadResString(IDS_CSF_LABEL_TOO_LONG), LabelForMessage(label)),
                MbIcon::Error);
}

void CTVLResEditorDoc::ShowLoadError(int code) {
  AppMessageBox(Format(LoadResString(IDS_LOAD_FAILED), "C", code), MbIcon::Error);
}

}  // namespace tvl
