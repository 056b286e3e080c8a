tvl_core_test(inidoc_tests
  SOURCES
    tests/inidoc/gnrl_format_test.cpp
    tests/inidoc/gnrl_document_test.cpp
    tests/inidoc/text_document_test.cpp
  MODULES inidoc settings)
