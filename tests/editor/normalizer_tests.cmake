tvl_core_test(normalizer_tests
  SOURCES tests/editor/normalizer_test.cpp
  MODULES normalizer csf)
target_link_libraries(normalizer_tests PRIVATE tvl_conversion_tools)
