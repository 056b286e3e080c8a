# The file pane of the archive browser and the folder picker: their logic (core) and their
# windows (ui).
tvl_core_module(filepane
  SOURCES
    archive/file_pane.cpp
    archive/folder_picker.cpp
  DEPENDS archive platform profile res)

tvl_ui_sources(
  archive/file_pane_widget.cpp archive/file_pane_widget.h
  archive/folder_picker_dialog.cpp archive/folder_picker_dialog.h)
