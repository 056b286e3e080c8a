// The logic of the text view (CTVLResTextView): searching its edit control's text as the edit
// view searches it (find box, find and replace dialogs), the message of a failed search, the
// find state that every text view shares, and the way the document's text goes into the edit
// control and back without losing a character.
#pragma once

#include <cstdint>
#include <memory>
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

// The edit control turns some characters into line breaks (a lone carriage return, U+2029, and
// U+FDD0 and U+FDD1, which it uses itself) and cannot show a lone surrogate. Each of these stands
// in the control as a visible stand-in character that carries the document's units it replaces,
// so that what the user did not touch goes back to the document unit for unit (EditTextMap). A
// stand-in belongs to the control's text only where it carries its units: the same visible
// character typed by the user is just that character.
//   lone CR -> U+240D (␍); U+2029 -> U+00B6 (¶); U+FDD0, U+FDD1, a lone surrogate -> U+FFFD
// Two carried bytes (legacy_pair) that the legacy code page reads as one character that does not
// encode back to them (code page 950's F9F9 for U+2550) stand in as that character.
struct EditPiece {
  std::u16string shown;   // the control's units
  char16_t symbol = 0;    // for a stand-in: its visible character; 0 for plain text
  std::u16string kept;    // for a stand-in: the document's units each `symbol` of `shown` stands for
  bool operator==(const EditPiece&) const = default;
};
// The document's text (UTF-8, lines ending in "\n") in pieces for the edit control. With
// `legacyPairs`, carried byte pairs are shown as the code page reads them (see above).
std::vector<EditPiece> ToEditPieces(std::string_view docText, bool legacyPairs);

// The edit control's text as the document takes it back, checked against the text the file holds
// (as read or last saved), which the control was given as ToEditPieces shows it. The control's
// text is compared with that, line by line and, in a changed line, character by character. A
// character the user left in place takes back the units it stood for, whatever became of its
// format; a character the user brought in is the character it is, unless it is the symbol of its
// stand-in piece (a stand-in pasted from a text view, whose format the paste set). The stand-ins'
// formats are looked at first, so that two stand-ins with one symbol are not mistaken for each
// other; a format that got lost is only the second look.
struct EditFileSide;
class EditTextMap {
 public:
  EditTextMap(std::string_view fileText, bool legacyPairs);

  const std::string& FileText() const { return fileText_; }
  bool LegacyPairs() const { return legacyPairs_; }

  // The document's units for the control's text, given in pieces.
  std::u16string Map(const std::vector<EditPiece>& edit) const;
  // The same for the control's units [start, end) alone (a copy of a selection).
  std::u16string MapRange(const std::vector<EditPiece>& edit, std::size_t start,
                          std::size_t end) const;

 private:
  std::u16string MapUnits(const std::vector<EditPiece>& edit,
                          std::vector<std::uint32_t>* at) const;

  std::string fileText_;
  bool legacyPairs_;
  std::shared_ptr<const EditFileSide> file_;
};

}  // namespace tvl
