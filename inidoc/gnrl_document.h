// The document of the games' language INI files, HeaderTemplate and Language files: their font
// settings as a list of items, changed one at a time, with the last 50 changes kept for undo.
// Items are addressed by their index in the list, so that where keys repeat, the row that was
// edited is the item that changes.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "inidoc/gnrl_format.h"
#include "platform/document.h"

class CTVLResGNRLDoc : public tvl::Document {
 public:
  // Columns of the INI list: what a row shows of its item.
  enum Column { kColKey = 0, kColFont, kColPoint, kColStyle, kColValue, kColDescription };

  // The text of a cell whose field the item does not have.
  static constexpr std::string_view kNotAvailable = "N/A";
  static constexpr int kUndoLimit = 50;

  bool OnNewDocument() override;
  // Reads the file as the kind its name gives; a name of neither kind opens an empty document.
  bool OnOpenDocument(const std::string& path) override;
  // Writes the file back around the items; a document without any stored line is not written.
  bool OnSaveDocument(const std::string& path) override;

  int GetKind() const { return m_nKind; }
  const std::vector<GNRLItem>& GetItems() const { return m_items; }
  // The stored lines, in file order.
  const std::vector<tvl::GNRLLine>& GetLines() const { return m_file.lines; }

  // Replaces the item at `index` and records the old one for undo (the oldest record goes beyond
  // 50). An item equal to the stored one changes nothing. False only when `index` addresses no
  // item.
  bool ModifyItem(int index, const GNRLItem& item);
  // Undoes (bUndo true) or redoes one change. `out` and `index` receive the item as it now stands
  // and its index. False only when there is nothing to undo or redo.
  bool UndoRedo(GNRLItem& out, int& index, bool bUndo);
  bool HasUndoStep() const { return !m_undo.empty(); }
  bool HasRedoStep() const { return !m_redo.empty(); }

  // The file's raw text for display (UTF-8), and text entered by the user in the file's encoding.
  // EncodeText is false, naming the character in `badChar`, when the encoding cannot hold it.
  std::string DisplayText(std::string_view raw) const;
  bool EncodeText(std::string_view text, std::string& raw, std::string* badChar = nullptr) const;

  // What the list shows of the item at `index` in columns 0 to 4 (UTF-8): the key; the font; the
  // point size; the style ("加粗", "标准"); the value. "N/A" where the item has no such field.
  std::string CellText(int index, int col) const;
  // Where column 5's description is found: the section of the program's INI file, and the key.
  std::string DescriptionSection() const;
  std::string DescriptionKey(int index) const;

  // A row edit: the item at `index` with the field of column `col` (0 to 4) taken from the text
  // the user entered. A point size is the number at the start of the text; a style is "标准"
  // (regular), "" (none) or anything else (bold). False when the text cannot be held in the
  // file's encoding.
  bool MakeEditedItem(int index, int col, std::string_view text, GNRLItem& out,
                      std::string* badChar = nullptr) const;
  // Applies a row edit through ModifyItem; a refused edit is reported to the user.
  // `textRefused` (when given) tells whether the text itself was refused: a character that would
  // break the line or that the file's encoding cannot hold, which the user can mend.
  bool ApplyCellText(int index, int col, std::string_view text, bool* textRefused = nullptr);

 private:
  struct UndoRecord {
    int index;
    GNRLItem item;
  };

  bool IsIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size();
  }

  int m_nKind = tvl::kGnrlNone;
  std::vector<GNRLItem> m_items;  // as they now stand
  tvl::GNRLFile m_file;           // the lines, and the items as they were read
  std::deque<UndoRecord> m_undo;  // newest at the back
  std::deque<UndoRecord> m_redo;
};
