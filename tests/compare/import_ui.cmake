# The item-selection and overwrite dialogs and the frame's import-items command, offscreen.
tvl_ui_test(import_ui_tests
  SOURCES tests/compare/import_ui_test.cpp)
