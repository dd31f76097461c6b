// The hot paths of script access to native objects: a script reading an
// accessor property, and a script calling a native function.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "engine/cef.h"
#include "platform/win32/windows/window.h"

namespace {

class ValueAccessor : public CefV8Accessor {
 public:
  bool Get(const CefString&, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>& retval, CefString&) override {
    retval = CefV8Value::CreateInt(1);
    return true;
  }
  bool Set(const CefString&, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value>, CefString&) override {
    return true;
  }
  IMPLEMENT_REFCOUNTING(ValueAccessor);
};

class AddHandler : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString&) override {
    retval = CefV8Value::CreateInt(arguments[0]->GetIntValue() + 1);
    return true;
  }
  IMPLEMENT_REFCOUNTING(AddHandler);
};

// Puts `obj.value` (an accessor property) and `add` (a native function)
// into every page.
class BenchApp : public CefApp, public CefRenderProcessHandler {
 public:
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context> context) override {
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(new ValueAccessor);
    object->SetValue("value", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY);
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    global->SetValue("obj", object, V8_PROPERTY_ATTRIBUTE_NONE);
    global->SetValue("add", CefV8Value::CreateFunction("add", new AddHandler), V8_PROPERTY_ATTRIBUTE_NONE);
  }
  IMPLEMENT_REFCOUNTING(BenchApp);
};

class LoadWaiter : public CefClient, public CefLoadHandler {
 public:
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool, bool) override {
    if (!isLoading) loaded.set_value(browser);
  }
  std::promise<CefRefPtr<CefBrowser>> loaded;
  IMPLEMENT_REFCOUNTING(LoadWaiter);
};

class FunctionTask : public CefTask {
 public:
  explicit FunctionTask(std::function<void()> work) : work_(std::move(work)) {}
  void Execute() override { work_(); }
  std::function<void()> work_;
  IMPLEMENT_REFCOUNTING(FunctionTask);
};

CefRefPtr<CefBrowser> g_browser;

// Runs |loop_name|(n) of the page, n script operations per iteration, on
// the renderer thread.
void RunPageLoop(benchmark::State& state, const char* loop_name) {
  constexpr int kOperations = 1000;
  std::promise<void> done;
  CefPostTask(TID_RENDERER, new FunctionTask([&] {
    CefRefPtr<CefV8Context> context = g_browser->GetMainFrame()->GetV8Context();
    context->Enter();
    CefRefPtr<CefV8Value> loop = context->GetGlobal()->GetValue(loop_name);
    CefV8ValueList arguments{CefV8Value::CreateInt(kOperations)};
    for (auto _ : state) benchmark::DoNotOptimize(loop->ExecuteFunction(nullptr, arguments));
    context->Exit();
    done.set_value();
  }));
  done.get_future().wait();
  state.SetItemsProcessed(state.iterations() * kOperations);
}

void BM_AccessorReadFromScript(benchmark::State& state) { RunPageLoop(state, "readLoop"); }
void BM_HandlerCallFromScript(benchmark::State& state) { RunPageLoop(state, "callLoop"); }

BENCHMARK(BM_AccessorReadFromScript);
BENCHMARK(BM_HandlerCallFromScript);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  char folder[] = "/tmp/engine_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string page = std::string(folder) + "/index.html";
  std::ofstream(page) << "<script>"
                         "function readLoop(n) { var s = 0; for (var i = 0; i < n; i++) s += obj.value; return s; }"
                         "function callLoop(n) { var s = 0; for (var i = 0; i < n; i++) s = add(s); return s; }"
                         "</script>";
  CefSettings settings;
  settings.multi_threaded_message_loop = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  CefInitialize(CefMainArgs(), settings, new BenchApp, nullptr);
  CefRefPtr<LoadWaiter> client = new LoadWaiter;
  CefWindowInfo window_info;
  window_info.style = WS_POPUP;
  CefBrowserHost::CreateBrowser(window_info, client.get(), page, CefBrowserSettings(), nullptr);
  g_browser = client->loaded.get_future().get();
  benchmark::RunSpecifiedBenchmarks();
  g_browser = nullptr;
  CefShutdown();
  std::remove(page.c_str());
  std::remove(folder);
  return 0;
}
