# The Blowfish cipher and the conversion-table loader, beneath app/ and editor/. The enciphered
# table is a source that the build generates from res/conversion_pairs.txt (tools/conversion.cmake).
tvl_core_module(conversion
  SOURCES
    convert/blowfish.cpp
    convert/conversion_table.cpp
    ${CMAKE_BINARY_DIR}/generated/res/conversion_table_data.cpp
  DEPENDS platform res)
