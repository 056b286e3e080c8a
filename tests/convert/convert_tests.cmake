tvl_core_test(conversion_tests
  SOURCES
    tests/convert/blowfish_test.cpp
    tests/convert/conversion_table_test.cpp
  MODULES conversion)
target_link_libraries(conversion_tests PRIVATE tvl_conversion_tools)
set(_tvl_opencc_dict "")
set(_tvl_opencc_st "")
set(_tvl_opencc_tw "")
if(TVL_OPENCC_DICT AND TVL_OPENCC_ST_CHARACTERS AND TVL_OPENCC_TW_VARIANTS)
  set(_tvl_opencc_dict "${TVL_OPENCC_DICT}")
  set(_tvl_opencc_st "${TVL_OPENCC_ST_CHARACTERS}")
  set(_tvl_opencc_tw "${TVL_OPENCC_TW_VARIANTS}")
endif()
target_compile_definitions(conversion_tests PRIVATE
  TVL_CONVERSION_PAIRS_FILE="${CMAKE_SOURCE_DIR}/res/conversion_pairs.txt"
  TVL_OPENCC_DICT_PROGRAM="${_tvl_opencc_dict}"
  TVL_OPENCC_ST_CHARACTERS_FILE="${_tvl_opencc_st}"
  TVL_OPENCC_TW_VARIANTS_FILE="${_tvl_opencc_tw}")
