# Find through the main window's find box and commands, offscreen.
tvl_ui_test(find_ui_tests
  SOURCES tests/editor/find_ui_test.cpp)
if(TVL_WITH_UI)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  target_link_libraries(find_ui_tests PRIVATE Qt6::Test)
endif()
