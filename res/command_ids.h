// The program's command, control, bar and pane ids, beside the layer's standard ones. A command's
// prompt string has the command's own id in the string table ("status-bar prompt\ntooltip").
#pragma once

#include "platform/standard_ids.h"

namespace tvl {

// String-table commands.
inline constexpr CommandId ID_ITEM_MODIFY{32775};
inline constexpr CommandId ID_ITEM_NEW{32776};
inline constexpr CommandId ID_ITEM_DELETE{32777};
inline constexpr CommandId ID_TYPE_NEW{32778};
inline constexpr CommandId ID_IMPORT_ITEMS{32795};
inline constexpr CommandId ID_AUTO_TRADITIONAL{32800};
inline constexpr CommandId ID_FIND_BY_NAME{32801};
inline constexpr CommandId ID_FIND_PREV{32802};
inline constexpr CommandId ID_FIND_NEXT{32803};
inline constexpr CommandId ID_EXPORT_TEXT{32806};
inline constexpr CommandId ID_IMPORT_TEXT{32807};
inline constexpr CommandId ID_SORT{32809};
inline constexpr CommandId ID_PASTE_CONTENT{32871};
inline constexpr CommandId ID_TYPE_BAR{23369};

// Panes and their commands.
inline constexpr CommandId ID_FILE_BAR{32792};
inline constexpr CommandId ID_INFO_BAR{32793};
inline constexpr CommandId ID_OUTPUT_BAR{32804};
inline constexpr CommandId ID_COPY_SELECTION{32797};
inline constexpr CommandId ID_COPY_ALL{32798};

// Frame commands.
inline constexpr CommandId ID_PROGRAM_INFO{32808};
inline constexpr CommandId ID_COMPARE{32821};
inline constexpr CommandId ID_SAVE_ALL{32860};
inline constexpr CommandId ID_OPEN_BIG{32873};
inline constexpr CommandId ID_BIG_OPEN_FILE{32843};
inline constexpr CommandId ID_BIG_EXTRACT{32844};
inline constexpr CommandId ID_BIG_EXTRACT_ALL{32845};
inline constexpr CommandId ID_BIG_EXTRACT_TO_GAME{32870};

// Font toolbar commands.
inline constexpr CommandId ID_FONT_NAME{32861};
inline constexpr CommandId ID_FONT_SIZE{32862};
inline constexpr CommandId ID_FONT_BOLD{32863};
inline constexpr CommandId ID_FONT_VALUE{32864};

// Controls embedded in the toolbars; each sends its own id as a command.
inline constexpr CommandId IDC_FIND_BOX{1040};
inline constexpr CommandId IDC_FONT_NAME_BOX{1047};
inline constexpr CommandId IDC_FONT_SIZE_BOX{1048};
inline constexpr CommandId IDC_VALUE_BOX{1049};

// Toolbar and menu resources, and the ids of the bars built from them.
inline constexpr BarId IDR_MAINFRAME{128};   // menu 128, toolbar 128, accelerator table 128
inline constexpr BarId IDR_CSF_TYPE{129};    // string-table documents: menu 129
inline constexpr BarId IDR_ITEM_MENU{130};   // item-editing context menu
inline constexpr BarId IDR_COPY_MENU{134};   // content-copy context menu
inline constexpr BarId IDR_EXTRACT_MENU{135};
inline constexpr BarId IDR_TEXT_TYPE{136};   // text documents: menu 136
inline constexpr BarId IDR_FONT_MENU{138};
inline constexpr BarId IDR_TEXT_MENU{162};
inline constexpr BarId IDR_INI_TYPE{163};    // language INI documents: menu 163
inline constexpr BarId IDR_EDIT_TOOLBAR{165};
inline constexpr BarId IDR_FIND_TOOLBAR{167};
inline constexpr BarId IDR_FONT_TOOLBAR{169};

// Bars of the program's own, beside the standard bars.
inline constexpr BarId ID_FONT_BAR{32846};
inline constexpr BarId ID_EDIT_BAR{32847};
inline constexpr BarId ID_FIND_BAR{32848};

// The program's status-bar indicator, beside the standard ones.
inline constexpr IndicatorId ID_INDICATOR_COUNTS{102};

}  // namespace tvl
