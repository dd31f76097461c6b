// The benchmark program: the hand-over (hand_over_bench.cpp), the wrappers
// (wrapper_bench.cpp) and CreateRibbon (ribbon_bench.cpp), on one service
// and page (bench_world.h). scripts/bench.sh prints their figures.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
