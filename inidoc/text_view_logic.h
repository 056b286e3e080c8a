// The logic of the text view (CTVLResTextView): searching its edit control's text as the edit
// view searches it (find box, find and replace dialogs), the message of a failed search, the
// find state that every text view shares, and the way the document's text goes into the edit
// control and back without losing a character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// Replace All: every match of `find` from the start of the text, left to right, each replaced
// by `replace`; a replacement is not searched again. The change is one piece: the units
// [first, last) of the text become `text`, and the caret goes to `caret` (in the new text),
// right after the last replacement. nullopt when there is no match.
struct ReplaceAllResult {
  int first = 0;
  int last = 0;
  std::u16string text;
  int count = 0;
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

// The edit control breaks lines at a lone carriage return, which the file does not do. The view
// shows each lone CR as U+240D (␍) and turns it back when it hands the text to the document. A
// text that already holds U+240D is shown as it is (its lone CRs then read as line breaks).
struct EditTextForm {
  bool crSymbols = false;  // lone CRs are shown as U+240D
};
// The document's text (UTF-8, lines ending in "\n") as the edit control gets it.
std::string ToEditText(std::string_view docText, EditTextForm& form);
// The edit control's text (UTF-8, lines ending in "\n") as the document takes it.
std::string FromEditText(std::string_view editText, const EditTextForm& form);

}  // namespace tvl
