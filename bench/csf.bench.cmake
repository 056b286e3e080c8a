tvl_bench(csf_bench SOURCES bench/csf_bench.cpp MODULES csf)
