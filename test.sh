#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole project, then the
# readers' fuzz targets over their seed corpora and a short search by each (clang, libFuzzer),
# then the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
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

# A short search by every target from its seeds: a fixed seed and number of runs (about 20 s of
# one core each), so every run of this script tries the same inputs and a finding can be
# repeated. Addresses would make runs differ, so the search runs without address randomisation
# where the system allows it and takes no operands of comparisons, which hold addresses too (the
# seeds hold every tag a reader looks for). Inputs of any length from the start, so that files cut
# at every place come early. The targets run side by side. What a search adds goes to a scratch
# corpus in the build tree; the seed folder is only read, and this stage fails should it change.
# A finding leaves its input in build-fuzz/search/<target>/.
declare -A search_runs=([big]=3000 [csd]=200000 [csf]=40000 [ini]=1500 [profile_ini]=14000
                        [refpack]=400000 [text]=80000 [text_import]=5000)
fixed_addresses=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed_addresses=(setarch "$(uname -m)" -R); fi
seeds_sum() { find fuzz/corpus -type f -print0 | sort -z | xargs -0 sha256sum; }
search() {
  local target=$1 dir="build-fuzz/search/$1" status=0
  rm -rf "$dir" && mkdir -p "$dir/corpus"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 timeout 600 \
    "${fixed_addresses[@]}" "build-fuzz/fuzz_$target" -seed=1 -runs="${search_runs[$target]}" \
    -use_cmp=0 -len_control=0 -reload=0 -timeout=60 -artifact_prefix="$dir/" "$dir/corpus" \
    "fuzz/corpus/$target" >"$dir.log" 2>&1 || status=$?
  echo "$status" >"$dir.status"
}
seeds_before=$(seeds_sum)
search_start=$SECONDS
targets=()
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  if [[ -z ${search_runs[$target]:-} ]]; then
    echo "fuzz_$target: no number of search runs in test.sh"
    exit 1
  fi
  targets+=("$target")
  while (($(jobs -pr | wc -l) >= jobs)); do wait -n || true; done
  search "$target" &
done
wait
found=0
for target in "${targets[@]}"; do
  dir="build-fuzz/search/$target"
  if [[ $(cat "$dir.status") != 0 ]]; then
    tail -n 60 "$dir.log"
    echo "fuzz_$target found a failure in its search; the input: $(ls "$dir"/crash-* \
      "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* 2>/dev/null | head -n 1)"
    found=1
  else
    echo "fuzz_$target: ${search_runs[$target]} search runs, no failure"
  fi
done
if [[ $(seeds_sum) != "$seeds_before" ]]; then
  echo "the fuzz search changed fuzz/corpus"
  found=1
fi
((found == 0)) || exit 1
echo "fuzz search: $((SECONDS - search_start)) s"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTVL_WITH_UI=OFF -DTVL_SANITIZE=ON -DTVL_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs")
