/*
 * Searches the edit control's UTF-16 text without touching the control. FindInEditText finds the
 * next match forward or backward from a selection, and SameAsSelected lets a forward search skip a
 * match that is already selected. ReplaceAllInEditText collects every non-overlapping match
 * through FindInEditText and works out where the caret lands after the replacements. Ranges are
 * checked against the text, so an out-of-date selection yields no match instead of an out-of-range
 * read.
 */
#include "inidoc/text_view_logic.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// Folds only ASCII A to Z, so every other letter, accented ones included, must match exactly even
// when case is ignored.
char16_t FoldUnit(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

// Callers guarantee that pos + find.size() fits in text; the folding loop indexes without checks.
bool EqualAt(std::u16string_view text, std::size_t pos, std::u16string_view find,
             bool matchCase) {
  if (matchCase) return text.compare(pos, find.size(), find) == 0;
  for (std::size_t i = 0; i < find.size(); ++i)
    if (FoldUnit(text[pos + i]) != FoldUnit(find[i])) return false;
  return true;
}

// Rejects negative, reversed or past-the-end ranges, for example {3, 2}, or an end of 11 in a
// 10-unit text.
bool IsValidRange(std::u16string_view text, TextRange r) {
  return r.start >= 0 && r.start <= r.end && static_cast<std::size_t>(r.end) <= text.size();
}

}  // namespace

bool SameAsSelected(std::u16string_view text, TextRange selection, std::u16string_view find,
                    bool matchCase) {
  if (!IsValidRange(text, selection)) return false;
  // The length check comes first, so EqualAt never reads past the selection.
  if (static_cast<std::size_t>(selection.end - selection.start) != find.size()) return false;
  return EqualAt(text, static_cast<std::size_t>(selection.start), find, matchCase);
}

std::optional<TextRange> FindInEditText(std::u16string_view text, TextRange selection,
                                        std::u16string_view find, bool forward, bool matchCase) {
  // An empty find, a bad selection or a find longer than the whole text can never match.
  if (find.empty() || !IsValidRange(text, selection) || find.size() > text.size())
    return std::nullopt;
  const std::size_t len = text.size();
  const std::size_t findLen = find.size();
  std::size_t start = static_cast<std::size_t>(selection.start);
  const auto match = [&](std::size_t pos) {
    return TextRange{static_cast<int>(pos), static_cast<int>(pos + findLen)};
  };

  if (!forward) {
    if (start == 0) return std::nullopt;  // nothing lies before the first character
    // The latest start is one unit before the selection, clamped so the match still fits. For
    // example, with text length 10, find length 3 and selection start 9, start becomes min(8, 7) =
    // 7.
    start = std::min(start - 1, len - findLen);
    // pos runs from start down to 0 inclusive; testing before the decrement keeps the unsigned
    // index from wrapping below zero.
    for (std::size_t pos = start + 1; pos-- > 0;)
      if (EqualAt(text, pos, find, matchCase)) return match(pos);
    return std::nullopt;
  }

  // When the selection already is this match, the search begins one unit later so that repeated
  // Find Next steps on. A caret, or other selected text, is searched from its start, so a match
  // right at the caret is found.
  if (selection.start != selection.end && SameAsSelected(text, selection, find, matchCase))
    ++start;
  if (start + findLen > len) return std::nullopt;
  for (std::size_t pos = start; pos + findLen <= len; ++pos)
    if (EqualAt(text, pos, find, matchCase)) return match(pos);
  return std::nullopt;
}

std::optional<ReplaceAllResult> ReplaceAllInEditText(std::u16string_view text,
                                                     std::u16string_view find,
                                                     std::u16string_view replace,
                                                     bool matchCase) {
  ReplaceAllResult result;
  TextRange caret{0, 0};
  // Each search starts from the previous match's end as a caret, so matches never overlap. In
  // "aaaa" with find "aa" there are two matches, at 0 and 2, and the third search starts at 4 and
  // fails the fit test.
  while (const auto hit = FindInEditText(text, caret, find, true, matchCase)) {
    result.matches.push_back(*hit);
    caret = {hit->end, hit->end};
  }
  if (result.matches.empty()) return std::nullopt;
  // Each earlier replacement shifts the last match by grows units. For example, "a.b.c" with "."
  // replaced by "--" has matches at 1 and 3 and grows 1, so caret = 3 + 1*1 + 2 = 6, just past the
  // second "--" of "a--b--c".
  const int grows = static_cast<int>(replace.size()) - static_cast<int>(find.size());
  result.caret = result.matches.back().start +
                 static_cast<int>(result.matches.size() - 1) * grows +
                 static_cast<int>(replace.size());
  return result;
}

TextFindState& SharedTextFindState() {
  // One state for the whole program, created on first use and never reset.
  static TextFindState state;
  return state;
}

std::u16string InitialFindText(std::u16string_view text, TextRange selection,
                               const TextFindState& state) {
  if (IsValidRange(text, selection)) {
    std::u16string_view selected =
        text.substr(static_cast<std::size_t>(selection.start),
                    static_cast<std::size_t>(selection.end - selection.start));
    // Cuts at the earlier of the first '\n' or '\r'. find gives npos when a character is absent,
    // so with neither present min keeps the whole selection; an empty result falls back to the
    // stored text.
    selected = selected.substr(0, std::min(selected.find(u'\n'), selected.find(u'\r')));
    if (!selected.empty()) return std::u16string(selected);
  }
  return state.find;
}

void ShowTextNotFound(const std::string& find) {
  // The searched text is formatted into the message string loaded from resources and shown with
  // the information caption and icon.
  ShowMessage(Format(LoadResString(IDS_TEXT_NOT_FOUND), find), LoadResString(IDS_CAPTION_INFO),
              MbIcon::Information);
}

}  // namespace tvl
