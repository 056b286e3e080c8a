# The string table, as data: the texts behind the look-up that the layer declares.
tvl_core_module(res SOURCES res/string_table.cpp DEPENDS platform PROVIDES platform)
