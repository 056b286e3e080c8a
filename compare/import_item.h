// One record of an import file (.CSD) as offered for selection: what a comparison found for one
// value of one label. The comparison writes it, the item-selection dialog reads it, and the
// editor's import command applies the selected ones.
#pragma once

#include <string>

#include "csf/res_item.h"

namespace tvl {

// What the target table did with the value, compared with the standard table.
enum ImportKind : int {
  IMPORT_MISSING = 0,  // the standard has the value, the target lacks it
  IMPORT_ADDED = 1,    // the target has the value, the standard lacks it
  IMPORT_DIFFERS = 2,  // both have it, with different text or extra value
};

struct ImportItem {
  std::string strLabel;  // the label's full name, raw bytes as in the table
  std::string strValue;  // UTF-8, line breaks as "\n"
  std::string strExtra;  // raw bytes, empty when none
  // The value index and the wide flag are kept exactly as the file holds them (a 32-bit field
  // read as signed); whoever applies a record makes them safe there.
  int nIndex = 0;
  int nKind = IMPORT_MISSING;
  int bSelected = 0;  // 1 when the user picked the record; 0 after reading
  int nWide = 0;

  bool operator==(const ImportItem&) const = default;
};

// The fields of a record that CResItem::SetFromImport takes over; the view lives as long as the
// record.
inline ImportedValue AsImportedValue(const ImportItem& record) {
  return {record.strLabel, record.strValue, record.strExtra, record.nIndex,
          static_cast<unsigned>(record.nWide)};
}

}  // namespace tvl
