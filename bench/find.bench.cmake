# Find by name or content: whole-table scans of the 10,000-label browse table.
tvl_bench(find_bench
  SOURCES bench/find_bench.cpp bench/browse_table.cpp
  MODULES find)
