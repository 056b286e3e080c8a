// One label of a string table with all of its string values: a plain value record, copied freely
// by the document, its undo and redo stacks, the item clipboard, the dialogs and the compare.
// Also the item operation codes that tell what an edit request is, and the rule that groups
// labels into types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvl {

// Item operation codes, carried in CResItem::m_nOp of edit requests, undo and redo records and
// the item on the item clipboard.
enum ItemOp : int {
  ITEM_MODIFY = 2,          // values or extra values of an existing item changed
  ITEM_DELETE = 3,          // item deleted; on the clipboard: taken by Cut
  ITEM_INSERT = 5,          // new item inserted right after the last item of its type
  ITEM_COPY = 6,            // on the clipboard: taken by Copy
  ITEM_REINDEX = 7,         // Assign() from an item with this code copies the position only
  ITEM_PASTE_CONTENT = 8,   // values rearranged by the paste-content dialog
  ITEM_APPEND = 9,          // new item appended at the end under a new type
  ITEM_RENAME = 10,         // name changed (values may have changed as well)
  ITEM_DELETE_TYPE = 11,    // deleted item was the only one shown for its type
};

// m_nOp of an item inside a document: 0 marks a label read without strings (it holds one empty
// placeholder value); any other code marks a label with strings (1 when read from a file).
inline constexpr int ITEM_STATE_NO_STRINGS = 0;
inline constexpr int ITEM_STATE_READ = 1;

// The fields of one import-file record that an item takes over (SetFromImport).
struct ImportedValue {
  std::string_view label;
  std::string_view value;
  std::string_view extra;
  int index = 0;      // value index; below 0 or past the last value appends
  unsigned wide = 0;  // anything but 0 counts as 1
};

class CResItem {
 public:
  CResItem() = default;

  // Empties the value arrays; name, op code, current index and position stay.
  void ClearValues();
  // Copies `src` into this item; from a source whose op code is ITEM_REINDEX only m_nPos.
  void Assign(const CResItem& src);
  // Names equal byte for byte, or ignoring (ASCII) letter case.
  bool IsSameName(const CResItem& other, bool ignoreCase) const;

  // Value accessors. Index -1 is the current value m_nCur; an index past the last value selects
  // the last one. On an item without values the getters give "" / 0 and the setters do nothing.
  const std::string& GetValue(int index) const;
  const std::string& GetExtra(int index) const;
  unsigned GetWide(int index) const;
  // True when the string record is kept in the W form even without an extra value.
  bool GetWForm(int index) const;
  void SetValue(std::string text, int index);
  void SetExtra(std::string text, int index);
  void SetWide(unsigned flag, int index);
  int GetValueCount() const { return static_cast<int>(m_aValues.size()); }

  // One value and m_nOp 0: a label read without strings.
  bool IsEmptyLabel() const;
  // A label that the writer stores without string records: as IsEmptyLabel(), and its
  // placeholder still empty (a value typed into it turns it into a label with one string).
  bool WritesWithoutStrings() const;

  // Appends, removes or moves one value together with its extra value, wide flag and W form, so
  // the parallel arrays stay parallel.
  void AppendValue(std::string value, std::string extra = {}, unsigned wide = 0,
                   bool wForm = false);
  void RemoveValue(int index);
  void MoveValue(int from, int to);

  // Appends the source's value at `srcIndex` (-1: its current value) with its extra value and
  // wide flag; this item's current index becomes the new value's and its op code the source's.
  // Returns the new current index.
  int MoveValueFrom(const CResItem& src, int srcIndex);
  // Takes the record's label and `op`; replaces the value at the record's index, or appends it
  // (and makes it current) when the index is negative or past the last value.
  void SetFromImport(const ImportedValue& record, int op);

  bool operator==(const CResItem&) const = default;

  std::string m_strName;                // full label name, type prefix included (raw bytes)
  std::vector<std::string> m_aValues;   // UTF-8 (WTF-8), line break "\n"
  std::vector<std::string> m_aExtras;   // raw bytes, "" when none
  std::vector<std::uint32_t> m_aWide;   // wide flag of each value
  std::vector<std::uint8_t> m_aWForm;   // 1: written in the W form even with an empty extra
  int m_nOp = 0;
  int m_nCur = 0;
  int m_nPos = 0;
  // Outside a document (the item clipboard, a request): the item is a label without strings.
  // A document marks those by m_nOp; an item on the clipboard carries the copy or cut code there,
  // so it keeps the mark here, and an insert or append of such an item stores a label without
  // strings again.
  bool m_bNoStrings = false;
};

// The label of the edit-information item every loaded table receives.
inline constexpr std::string_view kEditInfoLabel = "TVLRes_EditInfo";

// The type of a label: its prefix up to and including the first ':', else the first '_' (never a
// byte inside a legacy double-byte character). A label with neither has the empty type, its own
// group, distinct from a literal "Other:" prefix. Types compare ignoring ASCII case.
std::string_view ItemType(std::string_view name);
// The form the type pane shows (before upper-casing): the type without its separator, "Other"
// for the empty type.
std::string TypeDisplayName(std::string_view type);
// The key under which types are compared: the type with ASCII letters folded.
std::string TypeKey(std::string_view type);

}  // namespace tvl
