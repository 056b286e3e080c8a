tvl_core_test(conversion_tests
  SOURCES
    tests/app/blowfish_test.cpp
    tests/app/conversion_table_test.cpp
  MODULES conversion)
target_link_libraries(conversion_tests PRIVATE tvl_conversion_tools)
set(_tvl_opencc_dict "")
set(_tvl_opencc_st "")
if(TVL_OPENCC_DICT AND TVL_OPENCC_ST_CHARACTERS)
  set(_tvl_opencc_dict "${TVL_OPENCC_DICT}")
  set(_tvl_opencc_st "${TVL_OPENCC_ST_CHARACTERS}")
endif()
target_compile_definitions(conversion_tests PRIVATE
  TVL_CONVERSION_PAIRS_FILE="${CMAKE_SOURCE_DIR}/res/conversion_pairs.txt"
  TVL_OPENCC_DICT_PROGRAM="${_tvl_opencc_dict}"
  TVL_OPENCC_ST_CHARACTERS_FILE="${_tvl_opencc_st}")
