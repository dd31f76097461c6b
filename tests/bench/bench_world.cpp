#include "tests/bench/bench_world.h"

#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "tests/support/bridge_test_support.h"

namespace bench {

World& World::Get() {
  // Built on first use and never deleted, so no teardown runs at process exit.
  static World* world = new World();
  return *world;
}

World::World() {
  // The benchmarks show nothing: without a platform named, Qt's offscreen
  // one, so that they run with or without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt reads the platform's name when its application is created, so the variable has to be set
  // before this call.
  bridge_test::Application();
  host = new stand_in::StandInHost();
  service = static_cast<ZJSApiService*>(CreateJSApiService(host));
  // Host and service need each other: the service is created with the host, and the host learns of
  // it here, before the first add-in opens.
  host->set_service(service);
  char pattern[] = "/tmp/bridge_bench_XXXXXX";
  // mkdtemp fills in the X characters in place, hence the writable array. The slash lets add-in
  // names be appended directly.
  folder_ = std::string(mkdtemp(pattern)) + "/";
  page = OpenTrivialAddin("bench");
  object = new bridge_test::TestObject();
  object->set_value(1);
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> wrapper;
    bridge_test::WrapTestObject(wrapper, object);
    context->GetGlobal()->SetValue("t", wrapper, V8_PROPERTY_ATTRIBUTE_NONE);
  });
}

int World::OpenTrivialAddin(const std::string& name) {
  std::filesystem::create_directories(folder_ + name);
  std::ofstream(folder_ + name + "/index.html") << "<html><body></body></html>";
  const QString addins = QString::fromStdString(folder_);
  const QString addin = QString::fromStdString(name);
  IDispatch* ribbon = nullptr;
  // Both pointers reach into the local strings above, which therefore have to live until the call
  // returns.
  const int id = service->CreateRibbon(reinterpret_cast<LPCWSTR>(addins.utf16()),
                                       reinterpret_cast<LPCWSTR>(addin.utf16()), &ribbon);
  if (ribbon) ribbon->Release();
  return id;
}

int World::Execute(const std::string& text) {
  const QString script = QString::fromStdString(text);
  return service->ExecuteScript(page, reinterpret_cast<LPCWSTR>(script.utf16()), 1, 1);
}

void World::InPageOf(int browser_id, const std::function<void(CefRefPtr<CefV8Context>)>& work) {
  bridge_test::OnRenderer([&] {
    CefRefPtr<CefV8Context> context =
        service->GetRenderSession()->GetBrowser(browser_id)->GetMainFrame()->GetV8Context();
    context->Enter();
    {
      // The inner block ends this scope before the context is exited, undoing the set-up in
      // reverse order.
      CurrentBrowserScope scope(service->GetBrowsersSession(), browser_id, true);
      work(context);
    }
    context->Exit();
  });
}

void World::InPageV8(const std::function<void(v8::Isolate*, v8::Local<v8::Context>)>& work) {
  bridge_test::OnRenderer([&] {
    v8::Isolate* isolate = v8::Isolate::GetCurrent();
    v8::HandleScope scope(isolate);
    // Entered as a page's script is: no CefV8Context is held meanwhile.
    v8::Local<v8::Context> context;
    {
      CefRefPtr<CefV8Context> page_context =
          service->GetRenderSession()->GetBrowser(page)->GetMainFrame()->GetV8Context();
      page_context->Enter();
      context = isolate->GetCurrentContext();
      page_context->Exit();
    }
    v8::Context::Scope context_scope(context);
    CurrentBrowserScope browser_scope(service->GetBrowsersSession(), page, true);
    work(isolate, context);
  });
}

long ResidentKilobytes() {
  long pages_total = 0, pages_resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The second number is the resident page count; a line that does not parse counts as 0.
    if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
    std::fclose(statm);
  }
  // Turns pages into kilobytes: with 4096-byte pages, 500 pages give 500 * 4 = 2000.
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double NanosecondsSince(std::chrono::steady_clock::time_point start) {
  return Seconds(std::chrono::steady_clock::now() - start) * 1e9;
}

}  // namespace bench
