// The program's menus, accelerator table, toolbars, dialog templates and images: their ids. The
// look-ups are declared in platform/resources.h; their data is in menus.cpp, dialogs_shell.cpp and
// images.cpp.
//   Menus 128 (main frame), 129, 136, 163 (the document templates) and the context menus 130,
//   134, 135, 138, 162; accelerator table 128, the program's only one; toolbars 128, 165, 167
//   and 169.
#pragma once

#include "platform/resource_types.h"
#include "platform/resources.h"
#include "res/command_ids.h"

namespace tvl {

// Dialog templates of the application shell, beside the layer's standard ones.
inline constexpr DialogId IDD_ABOUTBOX{100};
inline constexpr DialogId IDD_PROGRAM_INFO{109};

// Control ids of those templates.
inline constexpr DialogControlId IDC_PROGRAM_TITLE{1012};
inline constexpr DialogControlId IDC_PROGRAM_TEXT{1036};
inline constexpr DialogControlId IDC_ABOUT_LINK{1037};
inline constexpr DialogControlId IDC_ABOUT_VERSION{1001};
inline constexpr DialogControlId IDC_ABOUT_AUTHOR{1002};

// Images: the command images of the toolbars and menus (by command id), the pane icons
// (IDB_PANE_ICONS + index: 0 type pane, 1 file pane, 2 output and info panes), the program icon
// and the banner of the program-information dialog.
enum ImageId : unsigned {
  IDI_MAINFRAME = 128,
  IDB_BANNER = 146,
  IDB_PANE_ICONS = 145000,
};

}  // namespace tvl
