// The search of a string table: an item found by its label (by name) or by one of its values (by
// content), then the next or the previous match. The search runs in a frame's type pane, so each
// open table has a search of its own. A match is shown by choosing its type in the pane and its
// row in the list view; a match by content also becomes its item's current value, so the row
// shows the value that matched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvl {

class ConversionTable;
class IItemNamePrompt;
class TypeList;

// What a search step gives.
enum FindResult : int {
  FIND_NONE = 0,   // no match, or no search was possible
  FIND_MATCH = 1,  // a match
  FIND_LAST = 2,   // a match after which no further match can lie in the searched direction
};

// Where a search stands. Positions are positions in the document's item list; they follow the
// items as others are inserted or deleted before them.
struct FindState {
  int first = 0;      // first bound: the first match; the last match after a backward search ran
                      // off the start
  int last = 0;       // last bound: the last position when the search started; the last match
                      // after a forward search ran off the end
  int current = 0;    // the current match
  int value = 0;      // value index of the current match (by content); 0 by name
  std::string text;   // the search text
  std::string text2;  // by content: the text with simplified characters made traditional, when it
                      // holds anything but plain ASCII; else empty
  bool gone = false;  // the current match was deleted: `current` is the place it left, before
                      // the item now there, so the next step forward starts at that item
  bool operator==(const FindState&) const = default;
};

// The searches of one type pane.
class ItemFinder {
 public:
  explicit ItemFinder(TypeList& pane) : pane_(pane) {}
  ItemFinder(const ItemFinder&) = delete;
  ItemFinder& operator=(const ItemFinder&) = delete;

  // Starts a new search for `text`; an empty text is asked for with the item-name dialog. By
  // name, a text with ':' or '_' must begin with one of the table's types (61221 otherwise). By
  // content, the text's traditional form (made with `table`) matches as well. A refused search
  // (no document, no types, unknown type, dialog cancelled) keeps the previous state.
  int FindItem(std::string_view text, bool byName, IItemNamePrompt& prompt,
               const ConversionTable& table);
  // Steps the search: `first` only for the step that FindItem starts. Running off an end shows
  // 61222 and moves the bound of that end to the last match.
  int FindNext(bool forward, bool first, bool byName);
  int FindNextContent(bool forward, bool first);

  // None until the pane's first search.
  const std::optional<FindState>& State() const { return state_; }

 private:
  // Chooses the type of the item at `pos` in the pane and the item's own row in the list view
  // (two items may bear the same label).
  void ShowMatch(int pos);
  void ShowEnd(const std::string& foldedText) const;
  // Moves the state's positions over the items inserted and deleted since the last step.
  void FollowDocument();
  // Where a continued step starts: after (before) the current match, or at the place of a
  // deleted one.
  int ContinueFrom(bool forward) const;

  TypeList& pane_;
  std::optional<FindState> state_;
  std::size_t shiftsSeen_ = 0;  // the document's position shifts the state has followed
};

// The child frame's side of a search: its kind, and whether find next (32803) and find previous
// (32802) are enabled. A new search enables find next only; the first successful step in one
// direction enables the other; a step that finds nothing, or the last possible match, disables
// the direction it searched.
class FindCommands {
 public:
  // A search started through the frame: the pane's FindItem.
  int StartFind(ItemFinder& finder, std::string_view text, bool byName, IItemNamePrompt& prompt,
                const ConversionTable& table);
  // Commands 32803 and 32802.
  int OnFindNext(ItemFinder& finder);
  int OnFindPrev(ItemFinder& finder);

  bool IsNextEnabled() const { return m_bNextEnabled; }
  bool IsPrevEnabled() const { return m_bPrevEnabled; }
  bool IsFindByName() const { return m_bFindByName; }

 private:
  bool m_bFindByName = false;
  bool m_bPrevEnabled = false;
  bool m_bNextEnabled = false;
};

}  // namespace tvl
