# The application shell: file kinds, the main frame's services, the program-information views and
# the window placement (core), and the application object, the main frame, the output and info
# panes and the shell's dialogs (ui).
tvl_core_module(shell
  SOURCES
    app/file_kind.cpp
    app/main_frame_services.cpp
    app/program_info.cpp
    app/window_layout.cpp
  DEPENDS uilogic resui csf res)

tvl_ui_sources(
  app/about_dialog.cpp app/about_dialog.h
  app/application.cpp app/application.h
  app/application_entry_opener.cpp app/application_entry_opener.h
  app/main_frame.cpp app/main_frame.h
  app/output_bar.cpp app/output_bar.h
  app/program_info_dialog.cpp app/program_info_dialog.h)
