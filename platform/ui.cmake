# The layer's user-interface side: commands and their routing, document names and paths, the
# file-dialog seam (core), and the Qt widgets built on them (menus, toolbars, dialogs from
# templates, message boxes, frames, panes, status bar).
tvl_core_module(uilogic
  SOURCES
    platform/command.cpp
    platform/doc_strings.cpp
    platform/edit_text.cpp
    platform/file_dialogs.cpp
    platform/mdi_arrange.cpp
  DEPENDS platform)

tvl_ui_sources(
  platform/command_bars.cpp platform/command_bars.h
  platform/template_dialog.cpp platform/template_dialog.h
  platform/dock_pane.cpp platform/dock_pane.h
  platform/file_dialog_widgets.cpp platform/file_dialog_widgets.h
  platform/view.cpp platform/view.h
  platform/child_frame.cpp platform/child_frame.h
  platform/doc_template.cpp platform/doc_template.h
  platform/mdi_frame.cpp platform/mdi_frame.h
  platform/application.cpp platform/application.h
  platform/image_painter.cpp platform/image_painter.h
  platform/look_style.cpp platform/look_style.h
  platform/qt_text.cpp platform/qt_text.h
  platform/qt_translations.cpp platform/qt_translations.h
  platform/message_box_widget.cpp platform/message_box_widget.h
  platform/modal_activation.cpp platform/modal_activation.h
  platform/status_bar.cpp platform/status_bar.h)
