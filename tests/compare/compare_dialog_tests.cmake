tvl_core_test(compare_dialog_tests
  SOURCES
    tests/compare/compare_form_test.cpp
  MODULES compareui)
