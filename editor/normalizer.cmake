tvl_core_module(normalizer SOURCES editor/normalizer.cpp DEPENDS conversion)
