#include "editor/find_engine.h"

#include <algorithm>
#include <vector>

#include "csf/res_item.h"
#include "csf/resource_doc.h"
#include "editor/item_name.h"
#include "editor/normalizer.h"
#include "editor/type_list.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr int kItemOutsideList = 21;  // C0021: the content search's position left the list

// Text in memory is UTF-8, where every byte below 0x80 is a character of its own: folding ASCII
// letters byte by byte never touches a part of another character.
char FoldByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string FoldText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), FoldByte);
  return out;
}

// Whether `folded` (already folded) occurs anywhere in `text`, ignoring ASCII letter case.
bool Contains(std::string_view text, std::string_view folded) {
  return std::search(text.begin(), text.end(), folded.begin(), folded.end(),
                     [](char a, char b) { return FoldByte(a) == b; }) != text.end();
}

bool Matches(std::string_view text, std::string_view folded, std::string_view folded2) {
  return Contains(text, folded) || (!folded2.empty() && Contains(text, folded2));
}

// A label as the list shows it: raw bytes that are not UTF-8 are decoded, so that what the user
// types matches what the user sees.
std::string_view LabelText(const std::string& label, std::string& buffer) {
  if (IsValidUtf8(label)) return label;
  buffer = DecodeForDisplay(label);
  return buffer;
}

// By name, a text with ':' or '_' names a type: one of the table's types must begin it.
bool NamesKnownType(const CTVLResEditorDoc& doc, std::string_view text) {
  if (text.find(':') == std::string_view::npos && text.find('_') == std::string_view::npos)
    return true;
  for (const std::string& type : doc.GetTypes()) {
    if (type.empty()) continue;  // the group of labels without a separator has no prefix
    const std::string shown = DecodeForDisplay(type);
    if (shown.size() <= text.size() && EqualNoCase(shown, text.substr(0, shown.size())))
      return true;
  }
  return false;
}

// A step ran off an end: that end's bound becomes the last match (with a deleted one, the item
// next to its place on the searched side).
void MoveBoundToEnd(FindState& s, bool forward) {
  if (forward) {
    s.last = s.gone ? s.current - 1 : s.current;
  } else {
    s.first = s.current;
  }
}

}  // namespace

int ItemFinder::FindItem(std::string_view text, bool byName, IItemNamePrompt& prompt,
                         const ConversionTable& table) {
  CTVLResEditorDoc* doc = pane_.GetDocument();
  if (!doc || pane_.Entries().empty()) return FIND_NONE;
  if (doc->GetTypes().size() != pane_.Entries().size()) {
    pane_.RefreshTypeList(false);
    if (pane_.Entries().empty()) return FIND_NONE;
  }

  std::string search;
  if (!text.empty()) {
    // A label handed over by the item commands may be raw bytes; the search works on what the
    // list shows.
    search = byName ? DecodeForDisplay(text) : std::string(text);
    if (byName && !NamesKnownType(*doc, search)) {
      ShowMessage(LoadResString(IDS_FIND_NO_TYPE), LoadResString(IDS_CAPTION_ERROR),
                  MbIcon::Error);
      return FIND_NONE;
    }
  } else if (byName) {
    const std::vector<TypeEntry>& entries = pane_.Entries();
    ItemNameForm form;
    for (const TypeEntry& entry : entries) form.m_strTypeList += entry.text + '\t';
    form.m_nTypeSel = pane_.GetCurSel();
    if (!prompt.Run(form)) return FIND_NONE;
    const int sel = form.m_nTypeSel < 0 ? 0 : form.m_nTypeSel;
    if (sel >= static_cast<int>(entries.size())) return FIND_NONE;
    // The chosen entry's own type, separator included; the group of labels without a separator
    // (OTHER) puts nothing before the name.
    search = DecodeForDisplay(entries[static_cast<std::size_t>(sel)].type) + form.m_strItemName;
  } else {
    ItemNameForm form;
    form.m_strCaption = LoadResString(IDS_FIND_CONTENT_CAPTION);
    form.m_bNewTypeMode = 0;
    if (!prompt.Run(form)) return FIND_NONE;
    search = form.m_strItemName;
  }
  if (search.empty()) return FIND_NONE;

  std::string second;
  if (!byName) {
    // Values typed with the conversion on hold traditional characters: the search text's
    // traditional form finds them too.
    NormalizedValue converted = NormalizeValue(search, true, true, table);
    if (converted.wide) second = std::move(converted.text);
  }
  state_ = FindState{0, doc->GetItemCount() - 1, 0, 0, std::move(search), std::move(second)};
  shiftsSeen_ = doc->GetPositionShifts().size();
  return FindNext(true, true, byName);
}

void ItemFinder::FollowDocument() {
  const CTVLResEditorDoc* doc = pane_.GetDocument();
  if (!state_ || !doc) return;
  const auto& shifts = doc->GetPositionShifts();
  // A table read again has a history of its own.
  if (shiftsSeen_ > shifts.size()) shiftsSeen_ = shifts.size();
  FindState& s = *state_;
  for (; shiftsSeen_ < shifts.size(); ++shiftsSeen_) {
    const CTVLResEditorDoc::PositionShift shift = shifts[shiftsSeen_];
    const auto [pos, delta] = shift;
    if (delta > 0) {
      // An item went in before the one at `pos`.
      if (s.first >= pos) ++s.first;
      if (s.last >= pos) ++s.last;
    } else {
      // The item at `pos` left: the first bound goes to the item after it, the last to the one
      // before.
      if (s.first > pos) --s.first;
      if (s.last >= pos) --s.last;
    }
    // The current match follows its item; the place of a deleted one stays before the item now
    // there, so that a step forward visits it.
    const bool wasGone = s.gone;
    CTVLResEditorDoc::FollowShift(shift, s.current, s.gone);
    if (s.gone && !wasGone) s.value = 0;
  }
}

int ItemFinder::ContinueFrom(bool forward) const {
  const FindState& s = *state_;
  if (s.gone) return forward ? s.current : s.current - 1;
  return forward ? s.current + 1 : s.current - 1;
}

int ItemFinder::FindNext(bool forward, bool first, bool byName) {
  if (!byName) return FindNextContent(forward, first);
  CTVLResEditorDoc* doc = pane_.GetDocument();
  if (!state_ || !doc) return FIND_NONE;
  FollowDocument();
  FindState& s = *state_;
  const int count = doc->GetItemCount();
  const int start = first ? s.current : ContinueFrom(forward);
  if (start < 0 || start >= count) return FIND_NONE;

  const std::string folded = FoldText(s.text);
  const std::string folded2 = FoldText(s.text2);
  const std::vector<CResItem>& items = doc->GetItems();
  const int step = forward ? 1 : -1;
  std::string buffer;
  for (int p = start; p >= 0 && p < count; p += step) {
    const std::string& label = items[static_cast<std::size_t>(p)].m_strName;
    if (!Matches(LabelText(label, buffer), folded, folded2)) continue;
    const bool end = forward ? p == s.last : p == s.first;
    if (first) s.first = p;
    s.current = p;
    s.value = 0;
    s.gone = false;
    ShowMatch(p);
    return end ? FIND_LAST : FIND_MATCH;
  }
  MoveBoundToEnd(s, forward);
  s.value = 0;
  ShowEnd(folded);
  return FIND_NONE;
}

int ItemFinder::FindNextContent(bool forward, bool first) {
  CTVLResEditorDoc* doc = pane_.GetDocument();
  if (!state_ || !doc) return FIND_NONE;
  FollowDocument();
  FindState& s = *state_;
  const int count = doc->GetItemCount();
  // After the current match was deleted the step starts at the item that took its place (or the
  // one before it); with nothing there the search is over, as by name.
  const int start = s.gone ? ContinueFrom(forward) : s.current;
  if (s.gone && (start < 0 || start >= count)) return FIND_NONE;
  if (start < 0 || start >= count) {
    CTVLResEditorDoc::ShowOperationError(kItemOutsideList, "C");
    return FIND_NONE;
  }

  const std::string folded = FoldText(s.text);
  const std::string folded2 = FoldText(s.text2);
  const std::vector<CResItem>& items = doc->GetItems();
  const int step = forward ? 1 : -1;
  const int from = first ? s.value : forward ? s.value + 1 : s.value - 1;
  for (int p = start; p >= 0 && p < count; p += step) {
    const CResItem& item = items[static_cast<std::size_t>(p)];
    const int lastValue = item.GetValueCount() - 1;
    // The item of the current match is searched on from the value after (before) the match;
    // every later item whole. An edit in between may have taken values away: the range is kept
    // inside the item.
    int i = p != start || s.gone ? (forward ? 0 : lastValue)
                                 : (forward ? std::max(from, 0) : std::min(from, lastValue));
    for (; i >= 0 && i <= lastValue; i += step) {
      if (!Matches(item.GetValue(i), folded, folded2)) continue;
      const bool end = forward ? p == s.last && i == lastValue : p == s.first && i == 0;
      // Not an edit: the row shows the value that matched.
      doc->SetCurrentValue(p, i);
      if (first) s.first = p;
      s.current = p;
      s.value = i;
      s.gone = false;
      ShowMatch(p);
      return end ? FIND_LAST : FIND_MATCH;
    }
  }
  // The value index stays the last match's, so that a search the other way goes on from the
  // last match instead of finding it again.
  MoveBoundToEnd(s, forward);
  ShowEnd(folded);
  return FIND_NONE;
}

void ItemFinder::ShowMatch(int pos) { pane_.ShowItemAt(pos, false); }

void ItemFinder::ShowEnd(const std::string& foldedText) const {
  ShowMessage(Format(LoadResString(IDS_FIND_END), foldedText), LoadResString(IDS_CAPTION_INFO),
              MbIcon::Information);
}

int FindCommands::StartFind(ItemFinder& finder, std::string_view text, bool byName,
                            IItemNamePrompt& prompt, const ConversionTable& table) {
  const int result = finder.FindItem(text, byName, prompt, table);
  m_bFindByName = byName;
  m_bNextEnabled = result != FIND_NONE;
  m_bPrevEnabled = false;
  return result;
}

int FindCommands::OnFindNext(ItemFinder& finder) {
  const int result = finder.FindNext(true, false, m_bFindByName);
  if (result != FIND_NONE && m_bNextEnabled && !m_bPrevEnabled) m_bPrevEnabled = true;
  m_bNextEnabled = result == FIND_MATCH;
  return result;
}

int FindCommands::OnFindPrev(ItemFinder& finder) {
  const int result = finder.FindNext(false, false, m_bFindByName);
  if (result != FIND_NONE && m_bPrevEnabled && !m_bNextEnabled) m_bNextEnabled = true;
  m_bPrevEnabled = result == FIND_MATCH;
  return result;
}

}  // namespace tvl
