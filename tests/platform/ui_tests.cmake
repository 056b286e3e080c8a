# The user-interface layer: its display-free logic and resources, and its Qt widgets (offscreen).
tvl_core_test(ui_logic_tests
  SOURCES
    tests/platform/ui_logic_test.cpp
    tests/platform/ui_resources_test.cpp
  MODULES uilogic resui)

tvl_ui_test(ui_widget_tests
  SOURCES tests/platform/ui_widgets_test.cpp tests/platform/file_dialog_names_test.cpp
    tests/platform/file_dialog_look_test.cpp tests/platform/dialog_layout_test.cpp)
