# The application shell: its display-free logic, and the main window offscreen, one program per
# theme.
tvl_core_test(shell_tests
  SOURCES tests/app/shell_core_test.cpp
  MODULES shell)

foreach(theme window documents keys dialogs files panes placement)
  tvl_ui_test(shell_${theme}_ui_tests
    SOURCES tests/app/shell_${theme}_ui_test.cpp)
endforeach()
