tvl_core_module(compare
  SOURCES
    compare/csd_file.cpp
    compare/compare_engine.cpp
    compare/compare_run.cpp
  DEPENDS csf platform res)
