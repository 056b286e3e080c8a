tvl_core_test(compare_tests
  SOURCES
    tests/compare/csd_file_test.cpp
    tests/compare/compare_engine_test.cpp
    tests/compare/compare_run_test.cpp
  MODULES compare)
