# The item commands of the string-table list view with the logic of their two dialogs, the item
# edit dialog and the paste-content dialog (core), and the dialogs' widgets (ui).
tvl_core_module(items
  SOURCES
    editor/item_commands.cpp
    editor/item_edit.cpp
    editor/paste_content.cpp
    res/dialogs_items.cpp
  DEPENDS csf normalizer platform editor uilogic res)

tvl_ui_sources(
  editor/item_commands_view.cpp editor/item_commands_view.h
  editor/item_edit_dialog.cpp editor/item_edit_dialog.h
  editor/paste_content_dialog.cpp editor/paste_content_dialog.h)
