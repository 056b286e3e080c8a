/*
 * Holds a label's values in four parallel arrays indexed by value number: text, extra, wide flag
 * and W form. Every accessor resolves its index through Select, so -1 means the current value
 * m_nCur and a too-large index means the last one. AppendValue, RemoveValue and MoveValue act on
 * all four arrays at once, so each value keeps its companions. ItemType, TypeDisplayName and
 * TypeKey derive a label's group from its prefix.
 */
#include "csf/res_item.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace tvl {
namespace {

// The element an accessor index selects: -1 is the current value, an index past the end the
// last element. Returns -1 for an empty array.
int Select(int index, int current, std::size_t size) {
  if (size == 0) return -1;
  const int last = static_cast<int>(size) - 1;
  // Any other negative index clamps to the first element: with size 3, index -5 selects 0 and
  // index 7 selects 2. A current index past the end also lands on the last element.
  const int i = index == -1 ? current : index;
  return std::clamp(i, 0, last);
}

template <typename T>
void MoveElement(std::vector<T>& v, int from, int to) {
  if (from < 0 || to < 0 || from >= static_cast<int>(v.size()) || to >= static_cast<int>(v.size()))
    return;
  // `to` counts positions after the element is taken out: moving 0 to 2 in [a,b,c] erases a,
  // leaving [b,c], then inserts it at 2, giving [b,c,a].
  T taken = std::move(v[from]);
  v.erase(v.begin() + from);
  v.insert(v.begin() + to, std::move(taken));
}

}  // namespace

void CResItem::ClearValues() {
  m_aValues.clear();
  m_aExtras.clear();
  m_aWide.clear();
  m_aWForm.clear();
}

void CResItem::Assign(const CResItem& src) {
  // This is tested before the self-assignment check, because a reindex record carries only a new
  // position; this item's name, values and op code stay.
  if (src.m_nOp == ITEM_REINDEX) {
    m_nPos = src.m_nPos;
    return;
  }
  if (this == &src) return;
  m_strName = src.m_strName;
  m_nPos = src.m_nPos;
  m_nCur = src.m_nCur;
  m_nOp = src.m_nOp;
  m_aValues = src.m_aValues;
  m_aExtras = src.m_aExtras;
  m_aWide = src.m_aWide;
  m_aWForm = src.m_aWForm;
  m_bNoStrings = src.m_bNoStrings;
}

bool CResItem::IsSameName(const CResItem& other, bool ignoreCase) const {
  return ignoreCase ? EqualNoCase(m_strName, other.m_strName) : m_strName == other.m_strName;
}

const std::string& CResItem::GetValue(int index) const {
  // Static, so the returned reference stays valid when there is no value to refer to.
  static const std::string empty;
  const int i = Select(index, m_nCur, m_aValues.size());
  return i < 0 ? empty : m_aValues[i];
}

const std::string& CResItem::GetExtra(int index) const {
  static const std::string empty;
  const int i = Select(index, m_nCur, m_aExtras.size());
  return i < 0 ? empty : m_aExtras[i];
}

unsigned CResItem::GetWide(int index) const {
  const int i = Select(index, m_nCur, m_aWide.size());
  return i < 0 ? 0 : m_aWide[i];
}

bool CResItem::GetWForm(int index) const {
  // Resolved against the values: an item built without W forms has none.
  const int i = Select(index, m_nCur, m_aValues.size());
  return i >= 0 && i < static_cast<int>(m_aWForm.size()) && m_aWForm[i] != 0;
}

void CResItem::SetValue(std::string text, int index) {
  const int i = Select(index, m_nCur, m_aValues.size());
  if (i >= 0) m_aValues[i] = std::move(text);
}

void CResItem::SetExtra(std::string text, int index) {
  const int i = Select(index, m_nCur, m_aExtras.size());
  if (i >= 0) m_aExtras[i] = std::move(text);
}

void CResItem::SetWide(unsigned flag, int index) {
  const int i = Select(index, m_nCur, m_aWide.size());
  if (i >= 0) m_aWide[i] = flag;
}

bool CResItem::IsEmptyLabel() const { return m_aValues.size() == 1 && m_nOp == ITEM_STATE_NO_STRINGS; }

bool CResItem::WritesWithoutStrings() const {
  // IsEmptyLabel has ensured there is exactly one value, so m_aValues[0] exists. The extra is read
  // through GetExtra because m_aExtras may be empty, and then it reads as "".
  return IsEmptyLabel() && m_aValues[0].empty() && GetExtra(0).empty();
}

void CResItem::AppendValue(std::string value, std::string extra, unsigned wide, bool wForm) {
  // Items built field by field may have short arrays; bring them level first.
  const std::size_t n = m_aValues.size();
  m_aExtras.resize(n);
  m_aWide.resize(n, 0);
  m_aWForm.resize(n, 0);
  // The new element lands at index n in every array: with two values and no extras, the extras
  // first become ["", ""] and then gain the new extra at 2.
  m_aValues.push_back(std::move(value));
  m_aExtras.push_back(std::move(extra));
  m_aWide.push_back(wide);
  m_aWForm.push_back(wForm ? 1 : 0);
}

void CResItem::RemoveValue(int index) {
  if (index < 0 || index >= GetValueCount()) return;
  m_aValues.erase(m_aValues.begin() + index);
  if (index < static_cast<int>(m_aExtras.size())) m_aExtras.erase(m_aExtras.begin() + index);
  if (index < static_cast<int>(m_aWide.size())) m_aWide.erase(m_aWide.begin() + index);
  if (index < static_cast<int>(m_aWForm.size())) m_aWForm.erase(m_aWForm.begin() + index);
}

void CResItem::MoveValue(int from, int to) {
  MoveElement(m_aValues, from, to);
  MoveElement(m_aExtras, from, to);
  MoveElement(m_aWide, from, to);
  MoveElement(m_aWForm, from, to);
}

int CResItem::MoveValueFrom(const CResItem& src, int srcIndex) {
  // Copies first: `src` may be this item.
  std::string value = src.GetValue(srcIndex);
  std::string extra = src.GetExtra(srcIndex);
  const unsigned wide = src.GetWide(srcIndex);
  const bool wForm = src.GetWForm(srcIndex);
  const int op = src.m_nOp;
  AppendValue(std::move(value), std::move(extra), wide, wForm);
  // The appended value is always last: with two values before, both m_nCur and the result become
  // 2.
  m_nCur = GetValueCount() - 1;
  m_nOp = op;
  return m_nCur;
}

void CResItem::SetFromImport(const ImportedValue& record, int op) {
  m_strName = std::string(record.label);
  m_nOp = op;
  const unsigned wide = record.wide != 0 ? 1 : 0;
  // An index in range overwrites that value and leaves m_nCur alone. Otherwise the record becomes
  // a new last value with no W form, and it becomes the current one.
  if (record.index >= 0 && record.index < GetValueCount()) {
    // The record's W form (kept in m_aWForm) describes the file's record, so it stays.
    SetValue(std::string(record.value), record.index);
    SetExtra(std::string(record.extra), record.index);
    SetWide(wide, record.index);
  } else {
    AppendValue(std::string(record.value), std::string(record.extra), wide);
    m_nCur = GetValueCount() - 1;
  }
}

std::string_view ItemType(std::string_view name) {
  // Names are nearly always ASCII, where a plain search will do.
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  auto find = [&](char sep) { return ascii ? name.find(sep) : FindCharacter(name, sep); };
  std::size_t sep = find(':');
  // A ':' anywhere wins over an earlier '_': "GUI_X:Y" has the type "GUI_X:". Only a label without
  // ':' falls back to '_'.
  if (sep == std::string_view::npos) sep = find('_');
  if (sep == std::string_view::npos) return {};
  return name.substr(0, sep + 1);
}

std::string TypeDisplayName(std::string_view type) {
  if (type.empty()) return "Other";
  // Drops the separator that ItemType keeps: "GUI:" shows as "GUI" and "NAME_" as "NAME".
  return std::string(type.substr(0, type.size() - 1));
}

std::string TypeKey(std::string_view type) { return FoldCase(type); }

}  // namespace tvl
