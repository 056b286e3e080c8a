tvl_core_test(find_tests
  SOURCES
    tests/editor/find_engine_test.cpp
    tests/editor/find_after_edits_test.cpp
  MODULES find items)
target_link_libraries(find_tests PRIVATE tvl_conversion_tools)
