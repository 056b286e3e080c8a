# Menus, the accelerator table, toolbars, dialog templates and images, as data: the definitions of
# the look-ups that the layer declares.
tvl_core_module(resui
  SOURCES
    res/dialogs_shell.cpp
    res/images.cpp
    res/menus.cpp
  DEPENDS res PROVIDES platform)
