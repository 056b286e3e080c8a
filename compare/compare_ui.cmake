# The compare dialog and the import of selected items: the logic of the dialogs and of the
# import-items command with their dialog templates (core), and the Qt dialogs (ui).
tvl_core_module(compareui
  SOURCES
    compare/compare_form.cpp
    compare/import_select.cpp
    compare/item_import.cpp
    res/dialogs_compare.cpp
  DEPENDS compare csf platform profile uilogic res)

tvl_ui_sources(
  compare/compare_dialog.cpp compare/compare_dialog.h
  compare/import_item_dialog.cpp compare/import_item_dialog.h
  compare/overwrite_dialog.cpp compare/overwrite_dialog.h)
