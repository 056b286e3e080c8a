tvl_bench(archive_bench
  SOURCES
    bench/archive_refpack.cpp
    bench/archive_open.cpp
  MODULES archive)
