// Command images, pane icons, the program icon and the banner, as small vector drawings
// (the step language is described at ImageResource).
#include <algorithm>
#include <iterator>

#include "res/resource_data.h"

namespace tvl {
namespace {

// Shared pieces, as macros so the tables stay plain text.
#define DOC "f #ffffff;p #707070;g 3 1 10 1 13 4 13 15 3 15;"
// LENS, like DOC above and WINDOW below, is placed in front of further literals, as in
// ID_FIND_NEXT. Adjacent string literals join into one string, so each macro ends with ';' to keep
// its last step apart from the first appended one. ID_EDIT_FIND and ID_FILE_NEW use LENS and DOC
// alone.
#define LENS "f -;p #d8d8d8;w 2;e 2 2 8 8;l 9 9 14 14;"
// WINDOW is shared by ID_WINDOW_NEW and ID_VIEW_STATUS_BAR. DOC is shared by ID_FILE_NEW,
// ID_ITEM_NEW, ID_ITEM_MODIFY and the three document icons. Changing a macro changes every image
// built on it.
#define WINDOW "f #ffffff;p #707070;w 1;r 1 2 14 12;f #3a78e0;p -;r 2 3 13 2;"

// Holds one entry per id, grouped by where the image is used. Command images, the pane strip
// (addressed as IDB_PANE_ICONS plus 0, 1 or 2), the document icons, the program icon and the
// banner all share this one id space. The pane strip's strings are written out rather than shared:
// +0 repeats ID_WINDOW_LIST's steps, +2 repeats ID_OUTPUT_BAR's, and +1 repeats the first part of
// ID_FILE_OPEN's. Editing one of these therefore leaves its twin unchanged. Every nonzero button
// of the four toolbars in menus.cpp has an entry here.
const ImageResource kImages[] = {
    // Standard toolbar 128.
    {ID_FILE_NEW, DOC},
    {ID_FILE_OPEN, "f #d9a43a;p #7a5a10;g 1 3 6 3 7 5 14 5 14 14 1 14;"
                   "f #f3cf70;g 3 8 16 8 14 14 1 14"},
    {ID_FILE_SAVE, "f #3a78e0;p #1d3f8a;r 1 1 14 14;f #ffffff;p -;r 4 2 8 5;"
                   "f #1d3f8a;r 5 10 6 5"},
    {ID_SAVE_ALL, "f #3a78e0;p #1d3f8a;r 0 0 11 11;r 5 5 11 11;f #ffffff;p -;r 8 6 5 3;"
                  "f #1d3f8a;r 8 12 5 3"},
    {ID_FILE_CLOSE, "p #e04848;w 2;l 4 4 12 12;l 12 4 4 12"},
    {ID_EDIT_CUT, "p #e0e0e0;w 1.5;l 5 1 11 10;l 11 1 5 10;f -;p #e05050;e 2 10 4 4;"
                  "e 10 10 4 4"},
    {ID_EDIT_COPY, "f #ffffff;p #707070;r 1 1 8 10;f #dce6ff;r 6 5 8 10"},
    {ID_EDIT_PASTE, "f #b07a3a;p #6b4a20;r 1 2 10 13;f #d0d0d0;r 4 1 4 3;f #ffffff;"
                    "p #707070;r 7 6 8 9"},
    {ID_EDIT_UNDO, "f -;p #48c048;w 2;l 5 6 11 6;l 11 6 13 9;l 13 9 11 12;l 11 12 7 12;"
                   "f #48c048;p -;g 1 6 6 2 6 10"},
    {ID_EDIT_REDO, "f -;p #48c048;w 2;l 11 6 5 6;l 5 6 3 9;l 3 9 5 12;l 5 12 9 12;"
                   "f #48c048;p -;g 15 6 10 2 10 10"},
    {ID_OUTPUT_BAR, "f #ffffff;p #707070;r 1 2 14 12;f #3a78e0;p -;r 2 10 13 4"},
    {ID_WINDOW_NEW, WINDOW "p #f0c020;w 2;l 13 0 13 6;l 10 3 16 3"},
    {ID_WINDOW_CASCADE, "f #ffffff;p #707070;r 1 1 10 9;r 5 6 10 9;f #3a78e0;p -;r 6 7 9 2"},
    {ID_WINDOW_TILE_HORZ, "f #ffffff;p #707070;r 1 1 14 6;r 1 9 14 6;f #3a78e0;p -;"
                          "r 2 2 13 2;r 2 10 13 2"},
    {ID_WINDOW_TILE_VERT, "f #ffffff;p #707070;r 1 1 6 14;r 9 1 6 14;f #3a78e0;p -;"
                          "r 2 2 5 2;r 10 2 5 2"},
    {ID_WINDOW_LIST, "f #ffffff;p #707070;r 1 1 14 14;p #3a78e0;w 2;l 4 5 12 5;l 4 8 12 8;"
                     "l 4 11 12 11"},
    {ID_APP_ABOUT, "f #3a78e0;p #1d3f8a;e 1 1 14 14;f #ffffff;p -;t 5 13 11 ?"},
    {ID_PROGRAM_INFO, "f #3a78e0;p #1d3f8a;e 1 1 14 14;f #ffffff;p -;t 6 13 11 i"},

    // Edit toolbar 165.
    {ID_ITEM_NEW, DOC "f -;p #30b030;w 2;l 9 3 9 9;l 6 6 12 6"},
    {ID_ITEM_MODIFY, DOC "p #f0a020;w 3;l 6 13 14 5;p #404040;w 1;l 4 15 5 14"},
    {ID_ITEM_DELETE, "p #e04848;w 3;l 3 3 13 13;l 13 3 3 13"},
    {ID_TYPE_NEW, "f #ffffff;p #707070;r 1 1 14 14;f #3a78e0;p -;r 2 2 4 12;"
                  "p #30b030;w 2;l 11 5 11 11;l 8 8 14 8"},
    {ID_AUTO_TRADITIONAL, "f #c03030;p -;r 0 0 16 16;f #ffffff;t 1 13 12 繁"},
    {ID_FIND_BY_NAME, "f #3a78e0;p -;r 0 0 16 16;f #ffffff;t 1 13 12 名"},

    // Find toolbar 167.
    {ID_EDIT_FIND, LENS},
    {ID_FIND_NEXT, LENS "f #48c048;p -;g 10 10 16 10 13 15"},
    {ID_FIND_PREV, LENS "f #48c048;p -;g 10 15 16 15 13 10"},

    // Font toolbar 169.
    {ID_FONT_NAME, "f #e8e8e8;t 2 14 14 A"},
    {ID_FONT_SIZE, "f #e8e8e8;t 0 14 8 A;t 6 14 13 A"},
    {ID_FONT_BOLD, "f #e8e8e8;t 3 14 14 B"},
    {ID_FONT_VALUE, "f #ffffff;p #707070;r 1 4 14 8;p #202020;l 4 6 4 10"},

    // Panes and bars.
    {ID_TYPE_BAR, "f #ffffff;p #707070;r 1 2 14 12;f #3a78e0;p -;r 2 3 4 11"},
    {ID_FILE_BAR, "f #d9a43a;p #7a5a10;r 1 3 14 11;f #ffffff;p -;r 3 6 10 2;r 3 10 10 2"},
    {ID_INFO_BAR, "f #ffffff;p #707070;r 1 2 14 12;f #3a78e0;p -;r 10 3 5 11"},
    {ID_OPEN_BIG, "f #d9a43a;p #7a5a10;r 1 3 14 11;f #7a5a10;p -;t 2 12 7 BIG"},
    {ID_COMPARE, "f #ffffff;p #707070;r 0 2 7 12;r 9 2 7 12;p #e04848;l 2 5 5 5;p #30b030;"
                 "l 11 9 14 9"},
    {ID_VIEW_STATUS_BAR, WINDOW "f #707070;r 2 12 13 2"},

    // Pane icons (image strip 145): type pane, file pane, output and info panes.
    {IDB_PANE_ICONS + 0, "f #ffffff;p #707070;r 1 1 14 14;p #3a78e0;w 2;l 4 5 12 5;"
                         "l 4 8 12 8;l 4 11 12 11"},
    {IDB_PANE_ICONS + 1, "f #d9a43a;p #7a5a10;g 1 3 6 3 7 5 14 5 14 14 1 14"},
    {IDB_PANE_ICONS + 2, "f #ffffff;p #707070;r 1 2 14 12;f #3a78e0;p -;r 2 10 13 4"},

    // The document icons of the three templates: string tables, text, language INI files.
    {IDR_CSF_TYPE, DOC "f #b01c1c;p -;t 5 13 8 C"},
    {IDR_TEXT_TYPE, DOC "f #3a78e0;p -;t 5 13 8 T"},
    {IDR_INI_TYPE, DOC "f #30a030;p -;t 6 13 8 I"},

    // The program icon and the banner of the program-information dialog (320 x 90).
    {IDI_MAINFRAME, "f #b01c1c;p #600000;r 0 0 16 16;f #ffffff;p -;t 1 10 6 C&C;"
                    "f #f0c020;r 2 12 12 2"},
    {IDB_BANNER, "s 320 90;f #10182c;p -;r 0 0 320 90;f #b01c1c;r 0 68 320 22;"
                 "f #f0c020;r 0 66 320 2;f #ffffff;t 18 50 28 Tavrel语言编辑器;"
                 "f #f0f0f0;t 150 84 12 TVLResEditor 3.00 Alpha"},
};

#undef DOC
#undef LENS
#undef WINDOW

}  // namespace

// Returns the entry for an id, or nullptr when no entry has it. kImages has static storage
// duration, so the returned pointer stays valid for the whole run.
const ImageResource* FindImageResource(unsigned id) {
  // std::find_if scans in table order and stops at the first match. If two entries ever shared an
  // id, only the earlier one could be found.
  const auto it = std::find_if(std::begin(kImages), std::end(kImages),
                               [id](const ImageResource& r) { return r.id == id; });
  return it == std::end(kImages) ? nullptr : &*it;
}

}  // namespace tvl
