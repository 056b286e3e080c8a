// Dialog templates of the compare and of the import of selected items: the compare dialog, the
// item-selection dialog and the overwrite dialog.
#pragma once

#include "platform/resource_types.h"

namespace tvl {

enum CompareDialogId : unsigned {
  IDD_COMPARE = 106,       // two tables, the report and the import file
  IDD_IMPORT_ITEMS = 107,  // the records of an import file to select
  IDD_OVERWRITE = 108,     // may an imported record overwrite an existing label
};

// Controls of the compare dialog.
enum CompareControlId : int {
  IDC_STANDARD_LABEL = 1004,
  IDC_TARGET_LABEL = 1005,
  IDC_REPORT_LABEL = 1007,
  IDC_IMPORT_LABEL = 1009,
  IDC_STANDARD_FILE = 1018,      // editable combo box: the standard table
  IDC_TARGET_FILE = 1019,        // editable combo box: the target table
  IDC_BROWSE_STANDARD = 1025,
  IDC_BROWSE_TARGET = 1026,
  IDC_REPORT_FILE = 1020,
  IDC_IMPORT_FILE = 1022,
  IDC_WRITE_REPORT = 1021,       // check box
  IDC_WRITE_IMPORT_FILE = 1029,  // check box
  IDC_COMPARE_PROGRESS_TEXT = 1028,
  IDC_COMPARE_PROGRESS = 1027,
  IDC_COMPARE_RUN = 1024,
};

// Controls of the item-selection and overwrite dialogs.
enum ImportControlId : int {
  IDC_IMPORT_LIST = 1030,      // one row per record
  IDC_OVERWRITE_ICON = 144,    // the warning icon
  IDC_OVERWRITE_TEXT = 1032,   // the question
  IDC_OVERWRITE_YES = 6,
  IDC_OVERWRITE_NO = 7,
  IDC_OVERWRITE_ALL = 1033,
  IDC_SKIP_ALL = 1034,
};

// The template of an id; nullptr for an id that names none of these.
const DialogTemplate* FindCompareDialogTemplate(unsigned id);

}  // namespace tvl
