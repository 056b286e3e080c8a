tvl_core_test(file_pane_tests
  SOURCES
    tests/archive/file_pane_test.cpp
    tests/archive/folder_picker_test.cpp
  MODULES filepane)

tvl_ui_test(file_pane_ui_tests
  SOURCES
    tests/archive/file_pane_widget_test.cpp
    tests/archive/folder_picker_dialog_test.cpp)
