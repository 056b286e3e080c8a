tvl_core_test(find_tests
  SOURCES tests/editor/find_engine_test.cpp
  MODULES find)
target_link_libraries(find_tests PRIVATE tvl_conversion_tools)
