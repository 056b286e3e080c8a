# The conversion table. res/conversion_pairs.txt is made at development time from OpenCC's data
# (target update_conversion_pairs) and committed; every build enciphers it into a generated source
# of the conversion module (convert/convert.cmake).

set(TVL_CONVERSION_KEY "Kq7wLd" CACHE STRING
    "Key under which the build enciphers the conversion table and the program deciphers it")
mark_as_advanced(TVL_CONVERSION_KEY)
if(TVL_CONVERSION_KEY STREQUAL "")
  message(FATAL_ERROR "TVL_CONVERSION_KEY must not be empty")
endif()

# Logic shared by the two tools and the tests.
add_library(tvl_conversion_tools STATIC tools/conversion_pairs.cpp)
target_link_libraries(tvl_conversion_tools PUBLIC tvl_flags)

_tvl_module_closure(_tvl_conversion_tool_modules platform)
foreach(_tool encipher_conversion_table make_conversion_pairs)
  add_executable(${_tool} tools/${_tool}.cpp convert/blowfish.cpp)
  foreach(m ${_tvl_conversion_tool_modules})
    target_sources(${_tool} PRIVATE $<TARGET_OBJECTS:tvlcore_${m}>)
  endforeach()
  target_link_libraries(${_tool} PRIVATE tvl_conversion_tools tvl_flags)
endforeach()

# The key goes to the tool in a file (rewritten only when it changes), never on a command line.
set(_tvl_conversion_key_file ${CMAKE_BINARY_DIR}/generated/conversion_table.key)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/res)
file(CONFIGURE OUTPUT ${_tvl_conversion_key_file} CONTENT "@TVL_CONVERSION_KEY@" @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/res/conversion_table_data.cpp
  COMMAND encipher_conversion_table
          ${CMAKE_SOURCE_DIR}/res/conversion_pairs.txt
          ${_tvl_conversion_key_file}
          ${CMAKE_BINARY_DIR}/generated/res/conversion_table_data.cpp
  DEPENDS encipher_conversion_table ${CMAKE_SOURCE_DIR}/res/conversion_pairs.txt
          ${_tvl_conversion_key_file}
  COMMENT "Enciphering the conversion table"
  VERBATIM)

# Regenerating the pair list from the installed OpenCC data (Debian: opencc, libopencc-data).
find_program(TVL_OPENCC_DICT opencc_dict)
find_file(TVL_OPENCC_ST_CHARACTERS STCharacters.ocd2 PATHS /usr/share/opencc)
find_file(TVL_OPENCC_TW_VARIANTS TWVariants.ocd2 PATHS /usr/share/opencc)
mark_as_advanced(TVL_OPENCC_DICT TVL_OPENCC_ST_CHARACTERS TVL_OPENCC_TW_VARIANTS)
if(TVL_OPENCC_DICT AND TVL_OPENCC_ST_CHARACTERS AND TVL_OPENCC_TW_VARIANTS)
  set(_tvl_opencc_note "OpenCC data")
  execute_process(COMMAND dpkg-query -W -f=\${Version} libopencc-data
                  OUTPUT_VARIABLE _tvl_opencc_version RESULT_VARIABLE _tvl_dpkg_result
                  ERROR_QUIET)
  if(_tvl_dpkg_result EQUAL 0 AND _tvl_opencc_version)
    set(_tvl_opencc_note "Debian package libopencc-data ${_tvl_opencc_version}")
  endif()
  add_custom_target(update_conversion_pairs
    COMMAND make_conversion_pairs ${TVL_OPENCC_DICT} ${TVL_OPENCC_ST_CHARACTERS}
            ${TVL_OPENCC_TW_VARIANTS} ${CMAKE_SOURCE_DIR}/res/conversion_pairs.txt
            "${_tvl_opencc_note}"
    COMMENT "Writing res/conversion_pairs.txt from OpenCC's STCharacters and TWVariants"
    VERBATIM)
endif()
