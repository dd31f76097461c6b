// The hot paths of script access to native objects: a script reading an
// accessor property, and a script calling a native function.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/cef.h"
#include "tests/support/engine_test_support.h"

namespace {

// An accessor property served on the renderer thread alone: reads give 1,
// writes do nothing.
class ConstantAccessor : public CefV8Accessor {
 public:
  // Ignores the name, so any property routed here reads 1. Returning true tells the engine that
  // the read was handled.
  bool Get(const CefString&, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>& retval, CefString&) override {
    retval = CefV8Value::CreateInt(1);
    return true;
  }
  bool Set(const CefString&, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value>, CefString&) override {
    return true;
  }

 private:
  IMPLEMENT_REFCOUNTING(ConstantAccessor);
};

class AddHandler : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
               CefString&) override {
    // Reads its argument without checking the count; callLoop always passes one. Starting from 0,
    // n calls return n.
    retval = CefV8Value::CreateInt(arguments[0]->GetIntValue() + 1);
    return true;
  }
  IMPLEMENT_REFCOUNTING(AddHandler);
};

// Puts `obj.value` (an accessor property) and `add` (a native function)
// into every page.
class BenchApp : public CefApp, public CefRenderProcessHandler {
 public:
  // The app is its own render process handler, so the engine calls OnContextCreated below on this
  // same object.
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context> context) override {
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(new ConstantAccessor);
    // Only declares the name as served by the accessor; no value is stored, and each read goes to
    // ConstantAccessor::Get.
    object->SetValue("value", V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY);
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    global->SetValue("obj", object, V8_PROPERTY_ATTRIBUTE_NONE);
    global->SetValue("add", CefV8Value::CreateFunction("add", new AddHandler), V8_PROPERTY_ATTRIBUTE_NONE);
  }
  IMPLEMENT_REFCOUNTING(BenchApp);
};

// Set in main once the page has loaded, and read by RunPageLoop on the renderer thread.
CefRefPtr<CefBrowser> g_browser;

// Runs |loop_name|(n) of the page, n script operations per iteration, on
// the renderer thread.
void RunPageLoop(benchmark::State& state, const char* loop_name) {
  constexpr int kOperations = 1000;
  // The whole measuring loop runs inside this one task, so the change of threads is not counted in
  // each iteration.
  engine_test::RunOn(TID_RENDERER, [&] {
    CefRefPtr<CefV8Context> context = g_browser->GetMainFrame()->GetV8Context();
    context->Enter();
    // Looked up once, outside the timed loop, which then measures the call and the operations in
    // it.
    CefRefPtr<CefV8Value> loop = context->GetGlobal()->GetValue(loop_name);
    CefV8ValueList arguments{CefV8Value::CreateInt(kOperations)};
    for (auto _ : state) benchmark::DoNotOptimize(loop->ExecuteFunction(nullptr, arguments));
    context->Exit();
  });
  // Makes the rate count single script operations: 500 iterations report 500,000 items.
  state.SetItemsProcessed(state.iterations() * kOperations);
}

void BM_AccessorReadFromScript(benchmark::State& state) { RunPageLoop(state, "readLoop"); }
void BM_HandlerCallFromScript(benchmark::State& state) { RunPageLoop(state, "callLoop"); }

BENCHMARK(BM_AccessorReadFromScript);
BENCHMARK(BM_HandlerCallFromScript);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  engine_test::PageFolder pages;
  const std::string page =
      pages.Write("index.html",
                  "<script>"
                  "function readLoop(n) { var s = 0; for (var i = 0; i < n; i++) s += obj.value; return s; }"
                  "function callLoop(n) { var s = 0; for (var i = 0; i < n; i++) s = add(s); return s; }"
                  "</script>");
  CefSettings settings;
  // The engine runs its message loop on a thread of its own, which leaves this one free to wait
  // and to run the benchmarks.
  settings.multi_threaded_message_loop = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  CefInitialize(CefMainArgs(), settings, new BenchApp, nullptr);
  engine_test::EventLog log;
  CefRefPtr<engine_test::TestClient> client = new engine_test::TestClient(log);
  CefBrowserHost::CreateBrowser(engine_test::HiddenPopupWindow(), client.get(), page, CefBrowserSettings(), nullptr);
  // The loop functions exist only after the page's script has run, so the benchmarks must not
  // start earlier.
  log.WaitFor("not-loading");
  g_browser = client->browser();
  benchmark::RunSpecifiedBenchmarks();
  // Gives up the global reference before the engine shuts down; otherwise it would last until
  // static destruction.
  g_browser = nullptr;
  CefShutdown();
  return 0;
}
