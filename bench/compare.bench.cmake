tvl_bench(compare_bench
  SOURCES bench/compare_tables.cpp
  MODULES compare)
