tvl_core_module(res SOURCES res/string_table.cpp)
