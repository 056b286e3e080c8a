tvl_core_test(profile_tests
  SOURCES
    tests/platform/app_paths_test.cpp
    tests/platform/profile_ini_test.cpp
    tests/platform/profile_test.cpp
    tests/platform/recent_file_list_test.cpp
  MODULES profile)
