// BM_HandOver: three reads side by side, in alternating rounds (the machine
// may be busy with other work):
//   hand_over     a page script reads a wrapper property (t.Value): each
//                 read goes from the renderer thread to the host thread and
//                 back;
//   spin          a bare round trip between the same two threads, each side
//                 spinning on a word that the other one writes;
//   raw_accessor  a page script reads a property of an object made from a
//                 plain V8 template with a native accessor (raw.Value).
// The cost of a round trip depends mostly on which two cores the threads
// run on, and that can change from one round to the next: a round measures
// the round trip just before and just after its hand-over, and counts for
// the ratio only when both agree. The round with the fastest hand-over among
// those gives the figures, its own round trip beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "engine/cef_closure_task.h"
#include "tests/bench/bench_world.h"

namespace bench {
namespace {

constexpr int kRounds = 7;
constexpr int kHandOverReads = 20000;
constexpr int kSpinTrips = 20000;
constexpr int kRawReads = 2000000;

inline void CpuRelax() { __builtin_ia32_pause(); }

void RawGetter(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) { info.GetReturnValue().Set(1); }

void InstallRawAccessorObject(World& world) {
  world.InPageV8([](v8::Isolate* isolate, v8::Local<v8::Context> context) {
    v8::Local<v8::ObjectTemplate> raw = v8::ObjectTemplate::New(isolate);
    raw->SetAccessor(v8::String::NewFromUtf8Literal(isolate, "Value"), RawGetter);
    context->Global()
        ->Set(context, v8::String::NewFromUtf8Literal(isolate, "raw"), raw->NewInstance(context).ToLocalChecked())
        .Check();
  });
}

double ScriptReadNanoseconds(World& world, const char* expression, int reads) {
  const std::string loop =
      "var s = 0; for (var i = 0; i < " + std::to_string(reads) + "; ++i) s += " + expression + ";";
  const auto start = std::chrono::steady_clock::now();
  world.Execute(loop);
  return NanosecondsSince(start) / reads;
}

// The two sides of the bare round trip, each word on a cache line of its
// own.
struct SpinTrips {
  struct alignas(64) Word {
    std::atomic<int> value{0};
  };
  int trips = 0;
  Word ping, pong;
  std::atomic<bool> finished{false};
  double nanoseconds = 0;
};

// Renderer thread: pings and waits for each answer.
void PingFromRenderer(SpinTrips* spin) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= spin->trips; ++i) {
    spin->ping.value.store(i, std::memory_order_release);
    while (spin->pong.value.load(std::memory_order_acquire) != i) CpuRelax();
  }
  spin->nanoseconds = NanosecondsSince(start) / spin->trips;
  spin->finished.store(true, std::memory_order_release);
}

// The host thread (this one) answers.
double SpinRoundTripNanoseconds(int trips) {
  SpinTrips spin;
  spin.trips = trips;
  CefPostTask(TID_RENDERER, base::Bind(&PingFromRenderer, &spin));
  for (int i = 1; i <= trips; ++i) {
    while (spin.ping.value.load(std::memory_order_acquire) != i) CpuRelax();
    spin.pong.value.store(i, std::memory_order_release);
  }
  while (!spin.finished.load(std::memory_order_acquire)) CpuRelax();
  return spin.nanoseconds;
}

void BM_HandOver(benchmark::State& state) {
  World& world = World::Get();
  InstallRawAccessorObject(world);
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // Round trips within this factor of each other ran on the same pair.
  constexpr double kSamePair = 1.25;
  double hand_over = kNone, spin = kNone, raw = kNone;
  double any_hand_over = kNone, any_spin = kNone;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double before = SpinRoundTripNanoseconds(kSpinTrips);
      const double read = ScriptReadNanoseconds(world, "t.Value", kHandOverReads);
      const double after = SpinRoundTripNanoseconds(kSpinTrips);
      if (std::max(before, after) <= kSamePair * std::min(before, after) && read < hand_over) {
        hand_over = read;
        spin = (before + after) / 2;
      }
      any_hand_over = std::min(any_hand_over, read);
      any_spin = std::min({any_spin, before, after});
      raw = std::min(raw, ScriptReadNanoseconds(world, "raw.Value", kRawReads));
    }
  }
  // No round kept to one pair: the best of each.
  if (hand_over == kNone) {
    hand_over = any_hand_over;
    spin = any_spin;
  }
  state.counters["hand_over_ns"] = hand_over;
  state.counters["spin_ns"] = spin;
  state.counters["raw_accessor_ns"] = raw;
  state.counters["handover_over_spin"] = hand_over / spin;
  state.counters["handover_over_accessor"] = hand_over / raw;
}
BENCHMARK(BM_HandOver)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench
