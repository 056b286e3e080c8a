// The logic of the text view (CTVLResTextView): searching its edit control's text as the edit
// view searches it (find box, find and replace dialogs), the message of a failed search and the
// find state that every text view shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvl {

// A range of the edit control's text, in UTF-16 units; start == end is the caret.
struct TextRange {
  int start = 0;
  int end = 0;
  bool operator==(const TextRange&) const = default;
};

// Whether the selection holds exactly `find` (ASCII letters compared without case unless
// `matchCase`).
bool SameAsSelected(std::u16string_view text, TextRange selection, std::u16string_view find,
                    bool matchCase);

// The next match of `find` from the selection, or nullopt (no wrap-around):
// - forward, the search starts at the selection's start, one unit further when the selection
//   already holds the text, so that repeated searches step from match to match;
// - backward, it starts one unit before the selection's start, at the latest where the text
//   still fits before the end, and goes towards the start of the text.
std::optional<TextRange> FindInEditText(std::u16string_view text, TextRange selection,
                                        std::u16string_view find, bool forward, bool matchCase);

// Replace All: every match of `find` from the start of the text, left to right; a replacement is
// not searched again. Each match is replaced on its own, so that the text between matches stays as
// it is; the caret then goes to `caret` (in the new text), right after the last replacement.
// nullopt when there is no match.
struct ReplaceAllResult {
  std::vector<TextRange> matches;
  int caret = 0;
};
std::optional<ReplaceAllResult> ReplaceAllInEditText(std::u16string_view text,
                                                     std::u16string_view find,
                                                     std::u16string_view replace, bool matchCase);

// The last search of the find and replace dialogs, shared by every text view.
struct TextFindState {
  std::u16string find;
  std::u16string replace;
  bool matchCase = false;
  bool forward = true;
};
TextFindState& SharedTextFindState();

// The text the find and replace dialogs open with: the selection up to its first line break, or
// the last searched text when the selection is empty or begins with a line break.
std::u16string InitialFindText(std::u16string_view text, TextRange selection,
                               const TextFindState& state);

// Message 61276 for a search that found nothing, with caption 61223 and the information icon.
void ShowTextNotFound(const std::string& find);

}  // namespace tvl
