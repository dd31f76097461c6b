// BM_WrapperCreation/<class>: wrappers of a generated class made by their
// wrap factory's way (a new wrapper, then its CreateObject) and put where
// page script reaches them (an array), beside objects of a plain V8 template
// with one native accessor per member of the class, put in the same kind of
// array; alternating rounds, the best round of each counting. Reports the
// nanoseconds per object of both and their ratio.
//
// BM_WrapperLifecycle: a million wrappers (after a tenth of that as warm-up)
// made and collected by the engine; reports wrappers per second and the
// growth of resident memory over the million.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "bridge/wrappers/wrapper_identity.h"
#include "engine/internal/v8_value_impl.h"
#include "objects/all_classes.h"
#include "tests/bench/bench_world.h"

namespace bench {
namespace {

constexpr int kRounds = 15;
constexpr int kBatch = 1000;

using MakeWrapper = void (*)(CefRefPtr<CefV8Value>& out, IUnknown* host);

template <class Wrapper>
void Make(CefRefPtr<CefV8Value>& out, IUnknown* host) {
  CefRefPtr<Wrapper> wrapper = new Wrapper(host);
  wrapper->CreateObject(out);
}

void RawGetter(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) { info.GetReturnValue().Set(1); }

void RawSetter(v8::Local<v8::Name>, v8::Local<v8::Value>, const v8::PropertyCallbackInfo<void>&) {}

// The member names of the class: the own keys of one of its objects but
// the identity.
std::vector<CefString> MemberNames(World& world, MakeWrapper make) {
  std::vector<CefString> names;
  world.InPage([&](CefRefPtr<CefV8Context>) {
    CefRefPtr<CefV8Value> object;
    make(object, world.object);
    std::vector<CefString> keys;
    object->GetKeys(keys);
    for (const CefString& key : keys) {
      if (key.ToString() != "InnerJSApiBase") names.push_back(key);
    }
  });
  return names;
}

// An array of kBatch elements whose slots the objects are written into,
// each write a store into an element that is already there.
v8::Local<v8::Array> ReachableSlots(v8::Isolate* isolate) {
  std::vector<v8::Local<v8::Value>> elements(kBatch, v8::Object::New(isolate));
  return v8::Array::New(isolate, elements.data(), elements.size());
}

double WrapperBatchNanoseconds(World& world, MakeWrapper make) {
  double nanoseconds = 0;
  world.InPageV8([&](v8::Isolate* isolate, v8::Local<v8::Context> context) {
    v8::Local<v8::Array> reachable = ReachableSlots(isolate);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      CefRefPtr<CefV8Value> object;
      make(object, world.object);
      reachable->Set(context, i, engine::ToV8Value(isolate, object)).Check();
    }
    nanoseconds = NanosecondsSince(start) / kBatch;
  });
  return nanoseconds;
}

double TemplateBatchNanoseconds(World& world, const std::vector<CefString>& names) {
  double nanoseconds = 0;
  world.InPageV8([&](v8::Isolate* isolate, v8::Local<v8::Context> context) {
    v8::Local<v8::ObjectTemplate> raw = v8::ObjectTemplate::New(isolate);
    raw->SetInternalFieldCount(1);
    for (const CefString& name : names) raw->SetAccessor(engine::ToV8Key(isolate, name), RawGetter, RawSetter);
    // The template's first object is made before the clock starts, as the
    // wrappers' first is.
    raw->NewInstance(context).ToLocalChecked();
    v8::Local<v8::Array> reachable = ReachableSlots(isolate);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      v8::Local<v8::Object> object = raw->NewInstance(context).ToLocalChecked();
      object->SetAlignedPointerInInternalField(0, nullptr);
      reachable->Set(context, i, object).Check();
    }
    nanoseconds = NanosecondsSince(start) / kBatch;
  });
  return nanoseconds;
}

void BM_WrapperCreation(benchmark::State& state, MakeWrapper make) {
  World& world = World::Get();
  const std::vector<CefString> names = MemberNames(world, make);
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double wrapper = kNone, raw = kNone;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      wrapper = std::min(wrapper, WrapperBatchNanoseconds(world, make));
      raw = std::min(raw, TemplateBatchNanoseconds(world, names));
    }
  }
  state.counters["members"] = static_cast<double>(names.size());
  state.counters["wrapper_ns"] = wrapper;
  state.counters["template_ns"] = raw;
  state.counters["wrapper_over_template"] = wrapper / raw;
}
BENCHMARK_CAPTURE(BM_WrapperCreation, Slides, &Make<ZjPresSlides>)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WrapperCreation, Shapes, &Make<ZjPresShapes>)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WrapperCreation, Slide, &Make<ZjPresSlide>)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WrapperCreation, Shape, &Make<ZjPresShape>)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// BM_FirstWrapper: the first wrapper of a 90-member class (Shape) in a new
// page, which registers the class's members and lays out its objects there;
// the best of several pages, in milliseconds.
void BM_FirstWrapper(benchmark::State& state) {
  World& world = World::Get();
  constexpr int kPages = 8;
  double best = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    for (int i = 0; i < kPages; ++i) {
      const int page = world.OpenTrivialAddin("first" + std::to_string(i));
      world.InPageOf(page, [&](CefRefPtr<CefV8Context>) {
        const auto start = std::chrono::steady_clock::now();
        CefRefPtr<CefV8Value> object;
        Make<ZjPresShape>(object, world.object);
        best = std::min(best, NanosecondsSince(start) / 1e6);
      });
    }
  }
  state.counters["first_wrapper_ms"] = best;
}
BENCHMARK(BM_FirstWrapper)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WrapperLifecycle(benchmark::State& state) {
  World& world = World::Get();
  constexpr int kChunk = 10000;
  constexpr int kWarmUpChunks = 10;
  constexpr int kMeasuredChunks = 100;  // a million wrappers
  long growth = 0;
  double seconds = 0;
  for (auto _ : state) {
    long before = 0;
    std::chrono::steady_clock::time_point start;
    for (int chunk = 0; chunk < kWarmUpChunks + kMeasuredChunks; ++chunk) {
      if (chunk == kWarmUpChunks) {
        before = ResidentKilobytes();
        start = std::chrono::steady_clock::now();
      }
      // Each chunk is a task of its own: the engine releases the wrappers it
      // collected at the end of a task.
      world.InPage([&](CefRefPtr<CefV8Context>) {
        for (int i = 0; i < kChunk; ++i) {
          CefRefPtr<CefV8Value> value;
          bridge_test::WrapTestObject(value, world.object);
        }
      });
    }
    seconds = Seconds(std::chrono::steady_clock::now() - start);
    growth = ResidentKilobytes() - before;
  }
  state.counters["wrappers_per_second"] = kChunk * kMeasuredChunks / seconds;
  state.counters["rss_growth_kb_per_million_wrappers"] = static_cast<double>(growth);
  state.counters["live_wrappers_after"] = ZJSWrapperRegistry::LiveCount();
}
BENCHMARK(BM_WrapperLifecycle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench
