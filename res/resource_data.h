// The program's menus, accelerator table, toolbars, dialog templates and images, by id.
#pragma once

#include "platform/resource_types.h"
#include "res/command_ids.h"

namespace tvl {

// Menus 128 (main frame), 129, 136, 163 (the document templates) and the context menus 130, 134,
// 135, 138, 162. nullptr for an id that names no menu.
const MenuResource* FindMenuResource(unsigned id);

// Accelerator table 128, the program's only one, with every key that a menu shows.
const AcceleratorTable& MainAccelerators();

// Toolbars 128, 165, 167 and 169. nullptr for any other id.
const ToolbarResource* FindToolbarResource(unsigned id);

// Dialog templates of the application shell.
enum DialogId : unsigned {
  IDD_ABOUTBOX = 100,
  IDD_PROGRAM_INFO = 109,
  IDD_NEW_TYPE = 30721,    // the document-type dialog of File New
  IDD_WINDOW_LIST = 16927,
};
const DialogTemplate* FindDialogTemplate(unsigned id);

// Control ids of those templates.
enum ShellControlId : int {
  IDC_PROGRAM_TITLE = 1012,
  IDC_PROGRAM_TEXT = 1036,
  IDC_ABOUT_LINK = 1037,
  IDC_ABOUT_VERSION = 1001,
  IDC_ABOUT_AUTHOR = 1002,
  IDC_NEW_TYPE_LIST = 1003,
  IDC_WINDOW_LIST = 1004,
  IDC_WINDOW_ACTIVATE = 1005,
  IDC_WINDOW_SAVE = 1006,
  IDC_WINDOW_CLOSE = 1007,
};

// Images: the command images of the toolbars and menus (by command id), the pane icons
// (IDB_PANE_ICONS + index: 0 type pane, 1 file pane, 2 output and info panes), the program icon
// and the banner of the program-information dialog.
enum ImageId : unsigned {
  IDI_MAINFRAME = 128,
  IDB_BANNER = 146,
  IDB_PANE_ICONS = 145000,
};
const ImageResource* FindImageResource(unsigned id);

}  // namespace tvl
