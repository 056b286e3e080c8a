// Dialog templates of the text view: the find and replace dialogs that the edit view opens
// (the system's common dialogs on the platform the program was written for).
#pragma once

#include "platform/resource_types.h"

namespace tvl {

enum InidocDialogId : unsigned {
  IDD_TEXT_FIND = 1540,
  IDD_TEXT_REPLACE = 1541,
};

// Control ids of those templates. IDOK is "find next", IDCANCEL closes the dialog.
enum InidocControlId : int {
  IDC_FIND_WHAT = 1152,
  IDC_REPLACE_WITH = 1153,
  IDC_WHOLE_WORD = 1040,  // hidden: the edit view does not search for whole words
  IDC_MATCH_CASE = 1041,
  IDC_DIRECTION = 1072,
  IDC_SEARCH_UP = 1056,
  IDC_SEARCH_DOWN = 1057,
  IDC_REPLACE = 1024,
  IDC_REPLACE_ALL = 1025,
};

// The template of an id; nullptr for an id that names none.
const DialogTemplate* FindInidocDialogTemplate(unsigned id);

}  // namespace tvl
