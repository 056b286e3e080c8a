tvl_core_test(import_tests
  SOURCES
    tests/compare/import_select_test.cpp
    tests/compare/item_import_test.cpp
  MODULES compareui)
