# The compare dialog and the main window's compare command, offscreen.
tvl_ui_test(compare_dialog_ui_tests
  SOURCES tests/compare/compare_dialog_ui_test.cpp)
