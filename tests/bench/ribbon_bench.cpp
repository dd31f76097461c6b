// BM_CreateRibbon: CreateRibbon of a trivial add-in (an empty page), from
// the call to the page's browser id; the best and the median of the
// attempts, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "tests/bench/bench_world.h"

namespace bench {
namespace {

constexpr int kAttempts = 15;

void BM_CreateRibbon(benchmark::State& state) {
  World& world = World::Get();
  std::vector<double> milliseconds;
  for (auto _ : state) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      const int id = world.OpenTrivialAddin("trivial" + std::to_string(attempt));
      milliseconds.push_back(NanosecondsSince(start) / 1e6);
      if (id < 0) state.SkipWithError("CreateRibbon failed");
    }
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["create_ribbon_ms"] = milliseconds.front();
  state.counters["create_ribbon_median_ms"] = milliseconds[milliseconds.size() / 2];
}
BENCHMARK(BM_CreateRibbon)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench
