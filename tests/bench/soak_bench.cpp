// BM_Soak: a host that runs for days, in one process. Dialogs, task panes
// and add-in pages are opened, used and closed over and over, and
// application events reach two listeners a hundred thousand times; the
// resident memory is read before and after each part.
//
//   rss_kb_per_1k_dialogs     growth per 1,000 dialogs, after collection
//   rss_kb_per_1k_panes       growth per 1,000 task panes, after collection
//   rss_kb_per_1k_pages       growth per 1,000 add-in pages, after collection
//   rss_growth_mb_100k_events growth over 100,000 event deliveries, without
//                             a forced collection (the engine collects as it
//                             would in a browser)
#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bridge/browsers/browser_registry.h"
#include "engine/cef_browser.h"
#include "engine/engine_testing.h"
#include "host/doubles/presentation/documents/presentation.h"
#include "host/stand_ins/task_panes.h"
#include "tests/bench/bench_world.h"
#include "tests/support/bridge_test_support.h"

namespace bench {
namespace {

constexpr int kWarmUpCycles = 20;
constexpr int kCycles = 1000;
constexpr int kEventDeliveries = 100000;

// Serves the host thread until the engine has registered a new browser that
// has loaded; its id.
int WaitForOpenedBrowser(ZJSBrowsersSession* session) {
  int opened = -1;
  bridge_test::PumpUntil([&] {
    const int added = session->TakeLastAddedBrowserId();
    if (added != -1) opened = added;
    CefRefPtr<CefBrowser> browser = opened == -1 ? nullptr : session->GetBrowser(opened);
    return browser && !browser->IsLoading();
  });
  return opened;
}

void CloseAndWait(ZJSBrowsersSession* session, int browser_id) {
  if (CefRefPtr<CefBrowser> browser = session->GetBrowser(browser_id)) browser->GetHost()->CloseBrowser(true);
  bridge_test::PumpUntil([&] { return session->GetBrowser(browser_id) == nullptr; });
}

void WaitUntilGone(ZJSBrowsersSession* session, int browser_id) {
  bridge_test::PumpUntil([&] { return session->GetBrowser(browser_id) == nullptr; });
}

long ResidentKilobytesAfterCollection() {
  bridge_test::OnRenderer([] {
    CefEngineTestCollectGarbage();
    CefEngineTestCollectGarbage();
  });
  return ResidentKilobytes();
}

// The growth of resident memory per 1,000 cycles, after collection.
double KilobytesPerThousand(const std::function<void(int)>& cycle) {
  for (int i = 0; i < kWarmUpCycles; ++i) cycle(i);
  const long before = ResidentKilobytesAfterCollection();
  for (int i = 0; i < kCycles; ++i) cycle(kWarmUpCycles + i);
  return static_cast<double>(ResidentKilobytesAfterCollection() - before) * 1000.0 / kCycles;
}

std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/" + name) << text;
  return folder + "/" + name;
}

// What a page does with the host: wrappers, the add-in's storage and an
// event listener of its own.
constexpr char kPageWork[] =
    "var app = PresApplication(); PluginStorage.setItem('k', 'v');"
    "ApiEvent.AddApiEventListener('NewPresentation', 'onNew'); function onNew() {}";

// ExecuteScript of |text| in the page |browser_id|, on the host thread.
void Run(int browser_id, const std::string& text) {
  const QString script = QString::fromStdString(text);
  World::Get().service->ExecuteScript(browser_id, reinterpret_cast<LPCWSTR>(script.utf16()), 1, 1);
}

void BM_Soak(benchmark::State& state) {
  World& world = World::Get();
  ZJSBrowsersSession* session = world.service->GetBrowsersSession();
  const std::string folder = std::filesystem::temp_directory_path().string() + "/bridge_soak";
  const std::string dialog = WriteFile(folder, "dialog.html", "<script>var dialog = 1;</script>");
  const std::string pane = WriteFile(folder, "pane.html", "<script>var pane = 1;</script>");
  auto factory = std::make_unique<stand_in::StandInTaskPaneFactory>(world.host->main_window_handle());
  world.host->main_window().setTaskPaneFactory(factory.get());
  hostom::testing::DoubleRef<hostom::pres::PresentationDouble> presentation;

  for (auto _ : state) {
    state.counters["rss_kb_per_1k_dialogs"] = KilobytesPerThousand([&](int) {
      world.Execute("ShowDialog('" + dialog + "', 'D', 300, 100, false);");
      const int opened = WaitForOpenedBrowser(session);
      Run(opened, kPageWork);
      CloseAndWait(session, opened);
    });
    state.counters["rss_kb_per_1k_panes"] = KilobytesPerThousand([&](int) {
      world.Execute("var pane = CreateTaskPane('" + pane + "', 'Tools');");
      const int opened = WaitForOpenedBrowser(session);
      Run(opened, kPageWork);
      world.Execute("pane.Delete(); pane = null;");
      WaitUntilGone(session, opened);
    });
    state.counters["rss_kb_per_1k_pages"] = KilobytesPerThousand([&](int i) {
      const int page = world.OpenTrivialAddin("soak" + std::to_string(i));
      Run(page, kPageWork);
      CloseAndWait(session, page);
    });

    // Two pages listen; each delivery is a run of its own in each.
    const int other = world.OpenTrivialAddin("listener");
    for (const int page : {world.page, other}) {
      Run(page,
          "function onSave(p) { window.count = (window.count | 0) + 1; window.last = p; }"
          "ApiEvent.AddApiEventListener('PresentationSave', 'onSave');");
    }
    for (int i = 0; i < kWarmUpCycles; ++i) world.host->application().events().PresentationSave(presentation.get());
    const long before = ResidentKilobytesAfterCollection();
    for (int i = 0; i < kEventDeliveries; ++i) {
      world.host->application().events().PresentationSave(presentation.get());
    }
    state.counters["rss_growth_mb_100k_events"] = static_cast<double>(ResidentKilobytes() - before) / 1024.0;
  }
  world.host->main_window().setTaskPaneFactory(nullptr);
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace bench
