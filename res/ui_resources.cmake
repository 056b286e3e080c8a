# Menus, the accelerator table, toolbars, dialog templates and images, as data.
tvl_core_module(resui
  SOURCES
    res/dialogs_shell.cpp
    res/images.cpp
    res/menus.cpp
  DEPENDS uilogic)
