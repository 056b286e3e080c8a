// The logic of the item-selection dialog (CImportItemDlg): it reads the chosen import file, shows
// one row per record (the label and the value, a long value shortened), and on OK marks the
// records of the selected rows. The caller sets m_strPath, runs the dialog, and after OK takes
// the records whose bSelected is 1 from m_items. The dialog changes no document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/import_item.h"

namespace tvl {

// The value column's form of a value: whole up to a display width of 50, else its first 48
// columns (47 when a wide character would straddle the cut) followed by "...".
std::string ShortValue(std::string_view value);

class ImportSelectForm {
 public:
  struct Row {
    std::string label;  // column 0, decoded for display
    std::string value;  // column 1, shortened
  };

  std::vector<ImportItem> m_items;  // the file's records, in file order
  std::string m_strPath;            // the import file; set before the dialog runs
  bool m_bLoaded = false;           // the whole file was read

  // Reads m_strPath into m_items. A file that cannot be opened shows "Exception Error No. 013"
  // (application name as caption, no icon); a malformed one the reader's load-failure box. On
  // failure m_items is empty and the dialog is to end with IDCANCEL.
  bool Load();

  // Row i shows record i; the rows are never sorted.
  int RowCount() const { return static_cast<int>(m_items.size()); }
  Row RowAt(int row) const;

  // OK with the selected rows (any order). No row: notice 61250, the dialog stays open (false).
  // Otherwise each selected row's record is marked, a row without a record reported with
  // "Setup match item error. Code [I0001]", and the dialog closes (true).
  bool OnOK(std::vector<int> selectedRows);
};

}  // namespace tvl
