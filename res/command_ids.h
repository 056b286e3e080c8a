// Command, control, bar and pane ids. A command's prompt string has the command's own id in the
// string table ("status-bar prompt\ntooltip").
#pragma once

namespace tvl {

enum CommandId : unsigned {
  // Files and the application.
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_MRU_FIRST = 57616,  // the recent-file list: 57616 onwards, one id per entry
  ID_FILE_MRU_LAST = 57631,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,

  // Editing.
  ID_EDIT_CLEAR = 57632,
  ID_EDIT_CLEAR_ALL = 57633,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_FIND = 57636,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_REPLACE = 57641,
  ID_EDIT_SELECT_ALL = 57642,
  ID_EDIT_UNDO = 57643,
  ID_EDIT_REDO = 57644,

  // Windows and bars.
  ID_WINDOW_NEW = 57648,
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_WINDOW_TILE_VERT = 57652,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  ID_VIEW_STATUS_BAR = 59393,
  ID_VIEW_TOOLBARS = 32771,  // menu placeholder that becomes the list of toolbars and panes
  ID_WINDOW_LIST = 32823,

  // String-table commands.
  ID_ITEM_MODIFY = 32775,
  ID_ITEM_NEW = 32776,
  ID_ITEM_DELETE = 32777,
  ID_TYPE_NEW = 32778,
  ID_IMPORT_ITEMS = 32795,
  ID_AUTO_TRADITIONAL = 32800,
  ID_FIND_BY_NAME = 32801,
  ID_FIND_PREV = 32802,
  ID_FIND_NEXT = 32803,
  ID_EXPORT_TEXT = 32806,
  ID_IMPORT_TEXT = 32807,
  ID_SORT = 32809,
  ID_PASTE_CONTENT = 32871,
  ID_TYPE_BAR = 23369,

  // Panes and their commands.
  ID_FILE_BAR = 32792,
  ID_INFO_BAR = 32793,
  ID_OUTPUT_BAR = 32804,
  ID_COPY_SELECTION = 32797,
  ID_COPY_ALL = 32798,

  // Frame commands.
  ID_PROGRAM_INFO = 32808,
  ID_COMPARE = 32821,
  ID_SAVE_ALL = 32860,
  ID_OPEN_BIG = 32873,
  ID_BIG_OPEN_FILE = 32843,
  ID_BIG_EXTRACT = 32844,
  ID_BIG_EXTRACT_ALL = 32845,
  ID_BIG_EXTRACT_TO_GAME = 32870,

  // Font toolbar commands.
  ID_FONT_NAME = 32861,
  ID_FONT_SIZE = 32862,
  ID_FONT_BOLD = 32863,
  ID_FONT_VALUE = 32864,

  // Controls embedded in the toolbars; each sends its own id as a command.
  IDC_FIND_BOX = 1040,
  IDC_FONT_NAME_BOX = 1047,
  IDC_FONT_SIZE_BOX = 1048,
  IDC_VALUE_BOX = 1049,

  // Dialog buttons.
  IDOK = 1,
  IDCANCEL = 2,
};

// Toolbar and menu resources, and the ids of the bars built from them.
enum BarId : unsigned {
  IDR_MAINFRAME = 128,   // menu 128, toolbar 128, accelerator table 128
  IDR_CSF_TYPE = 129,    // string-table documents: menu 129
  IDR_ITEM_MENU = 130,   // item-editing context menu
  IDR_COPY_MENU = 134,   // content-copy context menu
  IDR_EXTRACT_MENU = 135,
  IDR_TEXT_TYPE = 136,   // text documents: menu 136
  IDR_FONT_MENU = 138,
  IDR_TEXT_MENU = 162,
  IDR_INI_TYPE = 163,    // language INI documents: menu 163
  IDR_EDIT_TOOLBAR = 165,
  IDR_FIND_TOOLBAR = 167,
  IDR_FONT_TOOLBAR = 169,

  ID_MENU_BAR = 0xE806,
  ID_STANDARD_BAR = 0xE800,
  ID_STATUS_BAR = 0xE801,
  ID_FONT_BAR = 32846,
  ID_EDIT_BAR = 32847,
  ID_FIND_BAR = 32848,
};

// Status-bar indicators.
enum IndicatorId : unsigned {
  ID_INDICATOR_MESSAGE = 0,  // the separator pane: prompts and load progress
  ID_INDICATOR_COUNTS = 102,
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
};

}  // namespace tvl
