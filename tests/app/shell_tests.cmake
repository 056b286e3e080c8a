# The application shell: its display-free logic, and the main window offscreen, one program per
# theme.
tvl_core_test(shell_tests
  SOURCES tests/app/shell_core_test.cpp
  MODULES shell)

tvl_ui_test(shell_window_ui_tests
  SOURCES tests/app/shell_window_ui_test.cpp)

tvl_ui_test(shell_documents_ui_tests
  SOURCES tests/app/shell_documents_ui_test.cpp)

tvl_ui_test(shell_keys_ui_tests
  SOURCES tests/app/shell_keys_ui_test.cpp)

tvl_ui_test(shell_dialogs_ui_tests
  SOURCES tests/app/shell_dialogs_ui_test.cpp)

tvl_ui_test(shell_files_ui_tests
  SOURCES tests/app/shell_files_ui_test.cpp)

tvl_ui_test(shell_panes_ui_tests
  SOURCES tests/app/shell_panes_ui_test.cpp)

tvl_ui_test(shell_placement_ui_tests
  SOURCES tests/app/shell_placement_ui_test.cpp)
