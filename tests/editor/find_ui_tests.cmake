# Find through the main window's find box and commands, offscreen.
tvl_ui_test(find_ui_tests
  SOURCES tests/editor/find_ui_test.cpp)
