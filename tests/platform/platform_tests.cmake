tvl_core_test(platform_tests
  SOURCES
    tests/platform/text_test.cpp
    tests/platform/path_text_test.cpp
    tests/platform/file_io_test.cpp
    tests/platform/resources_test.cpp
    tests/platform/message_box_test.cpp
  MODULES platform)
