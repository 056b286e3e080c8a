# The readers' fuzz targets (libFuzzer, clang only) and the program that writes their seed
# corpora. Built only in a tree configured with TVL_FUZZ=ON; `tvl_fuzz` builds them all.
add_custom_target(tvl_fuzz)

function(tvl_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;MODULES" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  tvl_link_modules(${name} ${F_MODULES})
  target_link_libraries(${name} PRIVATE tvl_flags)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(tvl_fuzz ${name})
endfunction()

tvl_fuzz_target(fuzz_csf SOURCES fuzz/csf_fuzz.cpp MODULES csf)
tvl_fuzz_target(fuzz_big SOURCES fuzz/big_fuzz.cpp MODULES archive)
tvl_fuzz_target(fuzz_refpack SOURCES fuzz/refpack_fuzz.cpp MODULES archive)
tvl_fuzz_target(fuzz_csd SOURCES fuzz/csd_fuzz.cpp MODULES compare csf)
tvl_fuzz_target(fuzz_ini SOURCES fuzz/ini_fuzz.cpp MODULES inidoc)
tvl_fuzz_target(fuzz_text SOURCES fuzz/text_fuzz.cpp MODULES inidoc)
tvl_fuzz_target(fuzz_text_import SOURCES fuzz/text_import_fuzz.cpp MODULES csf)
tvl_fuzz_target(fuzz_profile_ini SOURCES fuzz/profile_ini_fuzz.cpp MODULES profile)

# Not run by the tests: it rewrites fuzz/corpus when the seeds are to change.
add_executable(tvl_fuzz_corpus fuzz/make_corpus.cpp tests/archive/refpack_encoder.cpp)
tvl_link_modules(tvl_fuzz_corpus compare csf archive)
target_link_libraries(tvl_fuzz_corpus PRIVATE tvl_flags)
