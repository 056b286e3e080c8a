// The layer's own resource ids: the standard commands, bars, status-bar indicators, dialogs and
// strings that the layer itself handles or shows. The program's resources (res/) give them their
// texts, menus and templates under these ids, and declare the program's own ids as constants of
// these same types.
#pragma once

namespace tvl {

// Standard commands. A command's prompt string has the command's own id in the string table
// ("status-bar prompt\ntooltip").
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

  // Dialog buttons.
  IDOK = 1,
  IDCANCEL = 2,
};

// Menus, toolbars and bars: the main window's standard bars.
enum BarId : unsigned {
  ID_MENU_BAR = 0xE806,
  ID_STANDARD_BAR = 0xE800,
  ID_STATUS_BAR = 0xE801,
};

// The status bar's standard indicators; a lock indicator's text is the string of its id.
enum IndicatorId : unsigned {
  ID_INDICATOR_MESSAGE = 0,  // the separator pane: prompts and load progress
  ID_INDICATOR_CAPS = 59137,
  ID_INDICATOR_NUM = 59138,
  ID_INDICATOR_SCRL = 59139,
};

// Dialog templates and their controls: the dialogs the layer shows itself.
enum DialogId : unsigned {
  IDD_NEW_TYPE = 30721,    // the document-type dialog of File New
  IDD_WINDOW_LIST = 16927,
};
enum DialogControlId : int {
  IDC_NEW_TYPE_LIST = 1003,
  IDC_WINDOW_LIST = 1004,
  IDC_WINDOW_ACTIVATE = 1005,
  IDC_WINDOW_SAVE = 1006,
  IDC_WINDOW_CLOSE = 1007,
};

// The strings the layer shows itself.
enum StringId : unsigned {
  IDS_MAINFRAME_TITLE = 128,  // the main window's title
  IDS_APP_NAME = 57344,       // the caption of the program's message boxes
  IDS_IDLE_MESSAGE = 57345,   // the status bar's message pane when nothing else is shown
  IDS_INDICATOR_CAPS = 59137,
  IDS_INDICATOR_NUM = 59138,
  IDS_INDICATOR_SCRL = 59139,
  // Opening, saving and closing documents.
  IDS_OPEN_TITLE = 61440,
  IDS_SAVE_AS_TITLE = 61441,
  IDS_ALL_FILES_FILTER = 61442,
  IDS_ASK_TO_SAVE = 61699,
  // Message-box buttons.
  IDS_BUTTON_OK = 62301,
  IDS_BUTTON_CANCEL = 62302,
  IDS_BUTTON_YES = 62303,
  IDS_BUTTON_NO = 62304,
  // Why a file could not be read or written, for the common causes; any other cause is shown
  // with its number.
  IDS_SYSERR_NOT_FOUND = 62520,
  IDS_SYSERR_ACCESS = 62521,
  IDS_SYSERR_NO_SPACE = 62522,
  IDS_SYSERR_READ_ONLY_FS = 62523,
  IDS_SYSERR_IS_FOLDER = 62524,
  IDS_SYSERR_NAME_TOO_LONG = 62525,
  IDS_SYSERR_OTHER = 62526,
  IDS_SYSERR_NOT_REGULAR = 62527,
  IDS_SYSERR_NOT_WRITABLE = 62528,
  // Why a save keeps away from a file, and the whole copy that an interrupted save left.
  IDS_SAVE_FOREIGN_LINK = 62529,
  IDS_SAVE_SETID_LOST = 62530,
  IDS_SAVE_NO_COPY = 62531,
  IDS_SAVE_COPY_KEPT = 62532,
  IDS_WHOLE_COPY_FOUND = 62533,
  IDS_WHOLE_COPY_RESTORE_FAILED = 62534,
  IDS_SAVE_UNCHANGED = 62535,
  IDS_FILE_BUSY = 62536,
  IDS_SAVE_CAPABILITY_LOST = 62537,
  IDS_SAVE_COPY_RIGHTS = 62538,
};

}  // namespace tvl
