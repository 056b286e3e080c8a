tvl_core_test(archive_tests
  SOURCES
    tests/archive/refpack_encoder.cpp
    tests/archive/refpack_test.cpp
    tests/archive/big_archive_test.cpp
    tests/archive/extract_test.cpp
  MODULES archive)
