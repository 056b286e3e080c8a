#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole project, then the
# readers' fuzz targets over their seed corpora (clang, libFuzzer), then the core tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

# Every fuzz target once over its seed corpus (a regression run, not a search), with clang,
# libFuzzer and the sanitizers in a tree of its own. An input that runs for a minute, or a run
# that lasts ten, fails instead of holding up the run.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTVL_FUZZ=ON \
  -DTVL_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target tvl_fuzz
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  log="build-fuzz/fuzz_$target.log"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       timeout 600 "build-fuzz/fuzz_$target" -timeout=60 "$corpus"* >"$log" 2>&1; then
    cat "$log"
    echo "fuzz_$target failed on its seed corpus"
    exit 1
  fi
  echo "fuzz_$target: $(find "$corpus" -type f | wc -l) seed inputs, no failure"
done

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTVL_WITH_UI=OFF -DTVL_SANITIZE=ON -DTVL_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs")
