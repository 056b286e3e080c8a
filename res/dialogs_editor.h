// Dialog templates of the string-table editor.
#pragma once

#include "platform/resource_types.h"

namespace tvl {

enum EditorDialogId : unsigned {
  IDD_FIND_ITEM = 104,  // the item-name dialog: find by name, find content, new type
};

// Control ids of those templates.
enum EditorControlId : int {
  IDC_ITEM_NAME = 1013,   // the item name, or the content to find
  IDC_TYPE_NAME = 1014,   // the type name of a new type (in the combo box's place)
  IDC_TYPE_COMBO = 1023,  // the type entries to search in
  IDC_TYPE_LABEL = 1010,
  IDC_NAME_LABEL = 1035,
};

// The editor's template of an id; nullptr for an id that names none.
const DialogTemplate* FindEditorDialogTemplate(unsigned id);

}  // namespace tvl
