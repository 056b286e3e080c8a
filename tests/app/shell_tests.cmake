# The application shell: its display-free logic, and the main window offscreen.
tvl_core_test(shell_tests
  SOURCES tests/app/shell_core_test.cpp
  MODULES shell)

tvl_ui_test(shell_ui_tests
  SOURCES tests/app/shell_ui_test.cpp)
