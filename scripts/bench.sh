#!/usr/bin/env bash
# Builds the benchmarks (release build with debug information, build/) and
# runs them, with or without a display. Prints the benchmark table, then the
# ratio each benchmark reports: the time of a property read handed over to
# the host thread over the time of one served on the renderer thread alone.
#   scripts/bench.sh [BENCHMARK_OPTION...]   e.g. --benchmark_filter=PropertyRead
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
scripts/setup-deps.sh "$PWD/$build_dir"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target bridge_bench

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
"$build_dir/tests/bench/bridge_bench" --benchmark_out="$results" --benchmark_out_format=json "$@"

echo
python3 - "$results" <<'PY'
import json
import sys

with open(sys.argv[1]) as results:
    for benchmark in json.load(results)["benchmarks"]:
        if "ratio" in benchmark:
            print(f"{benchmark['name']}: hand-over / renderer thread alone = {benchmark['ratio']:.1f}")
PY
