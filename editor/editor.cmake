# The string-table editor: the logic of the CSF child frame, its type pane, the list view and the
# item dialogs (core), and their Qt widgets (ui).
tvl_core_module(editor
  SOURCES
    editor/item_name.cpp
    editor/res_list.cpp
    editor/text_commands.cpp
    editor/type_bar_layout.cpp
    editor/type_list.cpp
  DEPENDS csf settings uilogic reseditor res)

tvl_ui_sources(
  editor/child_frame.cpp editor/child_frame.h
  editor/csf_views.cpp editor/csf_views.h
  editor/item_name_dialog.cpp editor/item_name_dialog.h
  editor/list_view.cpp editor/list_view.h
  editor/type_pane.cpp editor/type_pane.h)
