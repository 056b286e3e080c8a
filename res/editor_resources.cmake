# The string-table editor's dialog templates, as data.
tvl_core_module(reseditor
  SOURCES res/dialogs_editor.cpp
  DEPENDS platform res)
