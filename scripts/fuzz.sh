#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer (build-fuzz/) and runs each of them, and the
# generator's description fuzzer, for a bounded time from its seeds, all at
# once.
#   scripts/fuzz.sh [SECONDS]   each target's time, 30 s unless given
# An input that breaks a target's property, crashes it or hangs it fails the
# run; the input is kept in build-fuzz/findings/ and the target's log in
# build-fuzz/fuzz-logs/. With JSP_WARNINGS_AS_ERRORS=ON in the environment
# (CI) a compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
build_dir=build-fuzz

scripts/setup-deps.sh "$PWD/$build_dir" --fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJSP_FUZZ=ON -DJSP_BUILD_BENCHMARKS=OFF \
  -DJSP_WARNINGS_AS_ERRORS="${JSP_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target fuzz_targets
# Every target the build made (tests/fuzz/CMakeLists.txt lists them).
targets=()
for target in "$build_dir"/tests/fuzz/*_fuzz; do targets+=("$(basename "$target" _fuzz)"); done

logs="$build_dir/fuzz-logs"
findings="$build_dir/findings"
rm -rf "$logs"
mkdir -p "$logs" "$findings"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1"

pids=()
names=()
for name in "${targets[@]}"; do
  # New inputs go to the first folder; the committed seeds stay as they are.
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  leaks=1
  # The page's engine lives until the program ends, and V8 keeps the blocks it
  # allocated referenced from its own heap pages, which the leak check does
  # not scan (fontconfig's caches, made for the page's fonts, stay too).
  [ "$name" = page_script ] && leaks=0
  ASAN_OPTIONS="detect_leaks=$leaks" \
  "$build_dir/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -detect_leaks="$leaks" \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" "tests/fuzz/corpus/$name" \
    >"$logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
python3 tests/fuzz/omgen_description_fuzz.py --seconds "$seconds" --findings "$findings" \
  tests/fuzz/corpus/omgen_description/*.om >"$logs/omgen_description.log" 2>&1 &
pids+=($!)
names+=(omgen_description)

failed=0
for i in "${!pids[@]}"; do
  log="$logs/${names[$i]}.log"
  if wait "${pids[$i]}"; then
    runs="$(grep -o -m1 -E 'stat::number_of_executed_units: *[0-9]+|[0-9]+ inputs' "$log" | grep -o -E '[0-9]+')"
    echo "fuzz: ${names[$i]}: ${runs:-?} inputs, no finding"
  else
    failed=1
    echo "fuzz: ${names[$i]} FAILED; its log ($log) ends:"
    tail -n 60 "$log"
  fi
done
exit "$failed"
