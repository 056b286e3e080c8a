# The readers over the fuzz targets' committed seeds: every seed meant to be read is read.
tvl_core_test(fuzz_seed_tests
  SOURCES tests/fuzz/fuzz_seeds_test.cpp
  MODULES csf archive compare inidoc profile)
target_compile_definitions(fuzz_seed_tests PRIVATE
                           TVL_FUZZ_CORPUS_DIR="${CMAKE_SOURCE_DIR}/fuzz/corpus")
