// Dialog templates of the item commands: the item edit dialog and the paste-content dialog.
#pragma once

#include "platform/resource_types.h"

namespace tvl {

enum ItemDialogId : unsigned {
  IDD_ITEM_EDIT = 103,      // one label: its name and its values
  IDD_PASTE_CONTENT = 171,  // values of the clipboard's item into the selected item
};

// Controls of the item edit dialog.
enum ItemEditControlId : int {
  IDC_EDIT_VALUE = 1006,       // the current value's text
  IDC_EDIT_NAME_LABEL = 1000,
  IDC_EDIT_NAME = 1011,        // the label without its type prefix
  IDC_EDIT_VALUE_LIST = 1053,  // one entry per value
  IDC_EDIT_EXTRA_LABEL = 1002,
  IDC_EDIT_EXTRA = 1008,       // the current value's extra value, read-only
  IDC_EDIT_KEEP_BLANKS = 1031,
  IDC_EDIT_ADD_VALUE = 1054,
  IDC_EDIT_DELETE_VALUE = 1055,
  IDC_EDIT_MOVE_DOWN = 1056,
  IDC_EDIT_MOVE_UP = 1058,
};

// Controls of the paste-content dialog.
enum PasteContentControlId : int {
  IDC_PASTE_TARGET_LIST = 1057,
  IDC_PASTE_TARGET_TEXT = 1058,
  IDC_PASTE_SOURCE_LIST = 1055,
  IDC_PASTE_SOURCE_TEXT = 1059,
  IDC_PASTE_ADD = 1052,
  IDC_PASTE_INSERT = 1053,
  IDC_PASTE_OVERWRITE = 1056,
  IDC_PASTE_DELETE = 1054,
};

// The template of an id; nullptr for an id that names none of these.
const DialogTemplate* FindItemDialogTemplate(unsigned id);

}  // namespace tvl
