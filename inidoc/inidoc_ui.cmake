# The INI view and the text view: their logic, the in-place editors' rules and the find state
# (core), the find and replace dialog templates (core, res/), and the views, child frames, in-place
# controls and dialogs (ui).
tvl_core_module(inidocui
  SOURCES
    inidoc/gnrl_view_logic.cpp
    inidoc/inidoc_host.cpp
    inidoc/inplace_edit.cpp
    inidoc/text_view_logic.cpp
  DEPENDS inidoc profile platform res)

tvl_core_module(resinidoc
  SOURCES res/dialogs_inidoc.cpp
  DEPENDS platform res)

tvl_ui_sources(
  inidoc/gnrl_view.cpp inidoc/gnrl_view.h
  inidoc/inplace_edit_widget.cpp inidoc/inplace_edit_widget.h
  inidoc/text_view.cpp inidoc/text_view.h
  inidoc/text_view_find_dialog.cpp inidoc/text_view_find_dialog.h
  inidoc/inidoc_frames.cpp inidoc/inidoc_frames.h
  inidoc/inidoc_views.cpp inidoc/inidoc_views.h)
