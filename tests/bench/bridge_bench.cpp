// Benchmarks of the hand-over and of the wrappers.
//
// BM_PropertyRead: a page script reads a wrapper property in a loop, each
// read going from the renderer thread to the host thread and back, beside
// the same loop reading an engine accessor property that is served on the
// renderer thread alone; both per-read times and their ratio are reported.
//
// BM_WrapperLifecycle: wrappers made by their wrap factory and collected by
// the engine, a million per iteration; reports the resident memory growth
// over the last nine tenths of them and the wrappers still alive at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "host/stand_ins/host_object.h"
#include "tests/support/bridge_test_support.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/test_object.h"

namespace {

using bridge_test::OnRenderer;
using bridge_test::TestObject;

// One service, one add-in page with `t` (a wrapper) and `local` (an engine
// accessor object), for the whole process.
class World {
 public:
  static World& Get() {
    static World* world = new World();
    return *world;
  }

  int Execute(const std::string& text) {
    const QString script = QString::fromStdString(text);
    return service->ExecuteScript(page, reinterpret_cast<LPCWSTR>(script.utf16()), 1, 1);
  }

  // Renderer thread, in the page's context, as during the page's set-up.
  void InPage(const std::function<void(CefRefPtr<CefV8Context>)>& work) {
    OnRenderer([&] {
      CefRefPtr<CefV8Context> context =
          service->GetRenderSession()->GetBrowser(page)->GetMainFrame()->GetV8Context();
      context->Enter();
      {
        CurrentBrowserScope scope(service->GetBrowsersSession(), page, true);
        work(context);
      }
      context->Exit();
    });
  }

  stand_in::StandInHost* host;
  ZJSApiService* service;
  TestObject* object;
  int page = -1;

 private:
  World() {
    // The benchmarks show nothing: without a platform named, Qt's offscreen
    // one, so that they run with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bridge_test::Application();
    host = new stand_in::StandInHost();
    service = static_cast<ZJSApiService*>(CreateJSApiService(host));
    host->set_service(service);
    char pattern[] = "/tmp/bridge_bench_XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder / "bench");
    std::ofstream(folder / "bench" / "index.html") << "<html><body></body></html>";
    const QString addins = QString::fromStdString(folder.string() + "/");
    IDispatch* ribbon = nullptr;
    page = service->CreateRibbon(reinterpret_cast<LPCWSTR>(addins.utf16()), u"bench", &ribbon);
    object = new TestObject();
    object->set_value(1);
    InPage([&](CefRefPtr<CefV8Context> context) {
      CefRefPtr<CefV8Value> wrapper;
      bridge_test::WrapTestObject(wrapper, object);
      context->GetGlobal()->SetValue("t", wrapper, V8_PROPERTY_ATTRIBUTE_NONE);
      CefRefPtr<CefV8Value> local = CefV8Value::CreateObject(new engine_test::ConstantAccessor());
      local->SetValue("Value", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY);
      context->GetGlobal()->SetValue("local", local, V8_PROPERTY_ATTRIBUTE_NONE);
    });
  }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PropertyRead(benchmark::State& state) {
  World& world = World::Get();
  const int reads = static_cast<int>(state.range(0));
  const std::string loop = "var s = 0; for (var i = 0; i < " + std::to_string(reads) + "; ++i) s += ";
  std::chrono::steady_clock::duration hand_over{}, in_thread{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Execute(loop + "t.Value;");
    const auto middle = std::chrono::steady_clock::now();
    world.Execute(loop + "local.Value;");
    const auto end = std::chrono::steady_clock::now();
    hand_over += middle - start;
    in_thread += end - middle;
  }
  const double total_reads = static_cast<double>(state.iterations()) * reads;
  state.counters["hand_over_ns_per_read"] = Seconds(hand_over) * 1e9 / total_reads;
  state.counters["in_thread_ns_per_read"] = Seconds(in_thread) * 1e9 / total_reads;
  state.counters["ratio"] = Seconds(hand_over) / Seconds(in_thread);
  state.SetItemsProcessed(static_cast<int64_t>(total_reads) * 2);
}
BENCHMARK(BM_PropertyRead)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

long ResidentKilobytes() {
  long pages_total = 0, pages_resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(statm);
  }
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_WrapperLifecycle(benchmark::State& state) {
  World& world = World::Get();
  constexpr int kChunk = 10000;
  constexpr int kChunks = 100;  // a million wrappers per iteration
  long growth = 0;
  for (auto _ : state) {
    long after_first_tenth = 0;
    for (int chunk = 0; chunk < kChunks; ++chunk) {
      // Each chunk is a task of its own: the engine releases the wrappers it
      // collected at the end of a task.
      world.InPage([&](CefRefPtr<CefV8Context>) {
        for (int i = 0; i < kChunk; ++i) {
          CefRefPtr<CefV8Value> value;
          bridge_test::WrapTestObject(value, world.object);
        }
      });
      if (chunk == kChunks / 10 - 1) after_first_tenth = ResidentKilobytes();
    }
    growth = ResidentKilobytes() - after_first_tenth;
  }
  state.counters["wrappers_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kChunk * kChunks, benchmark::Counter::kIsRate);
  state.counters["rss_growth_kb_last_900k"] = static_cast<double>(growth);
  state.counters["live_wrappers_after"] = ZJSWrapperRegistry::LiveCount();
}
BENCHMARK(BM_WrapperLifecycle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
