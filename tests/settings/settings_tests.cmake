tvl_core_test(settings_tests
  SOURCES
    tests/settings/kit_settings_test.cpp
    tests/settings/registry_test.cpp
    tests/settings/settings_store_test.cpp
  MODULES settings)
