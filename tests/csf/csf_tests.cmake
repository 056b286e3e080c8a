tvl_core_test(csf_tests
  SOURCES
    tests/csf/res_item_test.cpp
    tests/csf/csf_file_test.cpp
    tests/csf/resource_doc_test.cpp
    tests/csf/text_transfer_test.cpp
    tests/csf/text_import_table_test.cpp
  MODULES csf)
