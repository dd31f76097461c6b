#!/usr/bin/env bash
# Builds the benchmarks (release build with debug information, build/) and
# runs them, with or without a display, then prints their figures side by
# side and the headline figures as name=value lines:
#   handover_over_spin                  a property read handed over to the host
#                                       thread / a bare spinning round trip
#                                       between the same two threads
#   handover_spin_ns                    that round trip: whether the two
#                                       threads ran on a near pair of cores
#                                       (100-150 ns) or a far one (300 ns on)
#   handover_over_accessor              the same read / a raw V8 accessor read
#   wrapper90_over_template             making a 90-member wrapper / an object
#                                       of a V8 template with 90 accessors
#   first_wrapper_ms                    the first wrapper of a 90-member class
#                                       in a new page
#   create_ribbon_ms                    CreateRibbon of a trivial add-in
#   rss_growth_kb_per_million_wrappers  resident memory growth over 10^6
#                                       wrappers made and collected
#   rss_kb_per_1k_dialogs, rss_kb_per_1k_panes, rss_kb_per_1k_pages
#                                       resident memory growth per 1,000
#                                       dialogs, task panes and add-in pages
#                                       opened, used and closed (after
#                                       collection)
#   rss_growth_mb_100k_events           resident memory growth over 100,000
#                                       event deliveries to two listeners,
#                                       without a forced collection
#   scripts/bench.sh [BENCHMARK_OPTION...]   e.g. --benchmark_filter=HandOver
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
    runs = {b["run_name"].split("/iterations")[0]: b for b in json.load(results)["benchmarks"]}

headlines = {}

hand_over = runs.get("BM_HandOver")
if hand_over:
    print("Property read, ns per read")
    print(f"  hand-over (renderer -> host -> renderer)  {hand_over['hand_over_ns']:10.1f}")
    print(f"  bare spinning round trip, same threads    {hand_over['spin_ns']:10.1f}")
    print(f"  raw V8 native accessor                    {hand_over['raw_accessor_ns']:10.1f}")
    print(f"  hand-over / spin {hand_over['handover_over_spin']:.2f}, "
          f"hand-over / accessor {hand_over['handover_over_accessor']:.1f}")
    headlines["handover_over_spin"] = hand_over["handover_over_spin"]
    headlines["handover_spin_ns"] = hand_over["spin_ns"]
    headlines["handover_over_accessor"] = hand_over["handover_over_accessor"]

creations = [(name.split("/")[1], b) for name, b in runs.items() if name.startswith("BM_WrapperCreation/")]
if creations:
    print("Wrapper creation, ns per object (made and reachable from script)")
    print(f"  {'class':10} {'members':>7} {'wrapper':>10} {'template':>10} {'ratio':>7}")
    for name, b in creations:
        print(f"  {name:10} {int(b['members']):7d} {b['wrapper_ns']:10.1f} {b['template_ns']:10.1f} "
              f"{b['wrapper_over_template']:7.2f}")
        if int(b["members"]) == 90:
            headlines["wrapper90_over_template"] = b["wrapper_over_template"]

first = runs.get("BM_FirstWrapper")
if first:
    print(f"First wrapper of a 90-member class in a new page: {first['first_wrapper_ms']:.3f} ms")
    headlines["first_wrapper_ms"] = first["first_wrapper_ms"]

ribbon = runs.get("BM_CreateRibbon")
if ribbon:
    print(f"CreateRibbon of a trivial add-in: best {ribbon['create_ribbon_ms']:.2f} ms, "
          f"median {ribbon['create_ribbon_median_ms']:.2f} ms")
    headlines["create_ribbon_ms"] = ribbon["create_ribbon_ms"]

lifecycle = runs.get("BM_WrapperLifecycle")
if lifecycle:
    print(f"Wrappers made and collected: {lifecycle['wrappers_per_second']:.0f} per second, "
          f"resident memory growth {lifecycle['rss_growth_kb_per_million_wrappers']:.0f} kB per million, "
          f"{int(lifecycle['live_wrappers_after'])} alive after")
    headlines["rss_growth_kb_per_million_wrappers"] = lifecycle["rss_growth_kb_per_million_wrappers"]

soak = runs.get("BM_Soak")
if soak:
    print(f"Soak: resident memory growth per 1,000 dialogs {soak['rss_kb_per_1k_dialogs']:.0f} kB, "
          f"task panes {soak['rss_kb_per_1k_panes']:.0f} kB, add-in pages {soak['rss_kb_per_1k_pages']:.0f} kB; "
          f"over 100,000 event deliveries {soak['rss_growth_mb_100k_events']:.1f} MB")
    for name in ("rss_kb_per_1k_dialogs", "rss_kb_per_1k_panes", "rss_kb_per_1k_pages", "rss_growth_mb_100k_events"):
        headlines[name] = soak[name]

print()
for name, value in headlines.items():
    print(f"{name}={value:.3f}" if isinstance(value, float) else f"{name}={value}")
PY
