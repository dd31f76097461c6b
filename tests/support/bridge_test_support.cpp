/*
 * Sets up a bridge service on the test's own thread, with a host, a message box driver and a page
 * object, and gives tests ways into its pages. A test opens an add-in, which writes a page and has
 * the service show it, and then runs scripts through the service or works directly in the page's
 * context on the renderer thread. Work on the renderer thread blocks the host thread until it is
 * done, while PumpUntil keeps handling the host thread's messages as it waits.
 */
#include "tests/support/bridge_test_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "host/interfaces/vel/zx_application.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/waits.h"
#include "tests/support/engine_test_support.h"

namespace bridge_test {

// All of this is static, so the argument count and strings live as long as the application, which
// is never deleted.
ZxApplication& Application() {
  static int argc = 1;
  static char name[] = "bridge_test";
  static char* argv[] = {name, nullptr};
  static ZxApplication* application = new ZxApplication(argc, argv);
  return *application;
}

void OnRenderer(const std::function<void()>& work) { engine_test::RunOn(TID_RENDERER, work); }

void PostToRenderer(std::function<void()> work) { ASSERT_TRUE(engine_test::PostTo(TID_RENDERER, std::move(work))); }

// A failed assertion leaves only the lambda: |work| is skipped, the test is marked as failed and
// the caller carries on. Enter and Exit must stay paired around |work|.
void InPage(int browser_id, const std::function<void(CefRefPtr<CefV8Context>)>& work) {
  OnRenderer([&] {
    ZJSApiService* service = GetService();
    CefRefPtr<CefBrowser> browser = service->GetRenderSession()->GetBrowser(browser_id);
    ASSERT_TRUE(browser);
    CefRefPtr<CefV8Context> context = browser->GetMainFrame()->GetV8Context();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->Enter());
    work(context);
    context->Exit();
  });
}

void PumpUntil(const std::function<bool()>& done, const char* what) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) {
      // Returns from PumpUntil only; the calling test goes on unless it checks for the failure.
      FAIL() << "gave up waiting for " << what;
    }
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A WM_QUIT is taken off the queue and dropped, so it cannot end the wait.
      if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    } else {
      // Sleeps for at most 2 ms when the queue is empty. The limit matters because another thread
      // can make |done| true without sending a message, as WaitForUiThread's flag does.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
  }
}

void WaitForUiThread() {
  std::atomic<bool> ran{false};
  ASSERT_TRUE(engine_test::PostTo(TID_UI, [&] { ran = true; }));
  PumpUntil([&] { return ran.load(); }, "the UI thread");
}

void BridgeTest::SetUp() {
  Application();
  char pattern[] = "/tmp/bridge_core_XXXXXX";
  // mkdtemp fills in the X's of |pattern| in place, so folder_ is set only afterwards. If it
  // fails, SetUp stops here with service_ and object_ still null, which TearDown allows for.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  host_ = std::make_unique<stand_in::StandInHost>();
  boxes_ = std::make_unique<MessageBoxDriver>();
  object_ = new TestObject();
  StartService();
}

void BridgeTest::StartService() {
  IZJSApiService* service = CreateJSApiService(host_.get());
  host_->set_service(service);
  // The cast relies on CreateJSApiService returning a ZJSApiService.
  service_ = static_cast<ZJSApiService*>(service);
}

void BridgeTest::TearDown() {
  // The service shuts down first, while the host it was created with and the message box driver
  // still exist.
  if (service_) service_->Shutdown();
  for (IDispatch* ribbon : ribbons_) ribbon->Release();
  ribbons_.clear();
  boxes_.reset();
  host_.reset();
  if (object_) object_->Release();
  std::filesystem::remove_all(folder_);
}

// The script is written into the page as it is, so it must not contain "</script>". window.t is
// set only after CreateRibbon has returned, and only for an id above 0.
int BridgeTest::OpenAddin(const std::string& name, const std::string& script) {
  const std::filesystem::path page = folder_ / name / "index.html";
  std::filesystem::create_directories(page.parent_path());
  // The temporary stream is closed at the end of this statement, so the page is complete on disk
  // before the service opens it.
  std::ofstream(page, std::ios::binary) << "<html><head><script>" << script << "</script></head><body></body></html>";
  IDispatch* ribbon = nullptr;
  // Named variables keep the UTF-16 buffers alive during the CreateRibbon call.
  const QString folder = QString::fromStdString(addins_folder());
  const QString addin = QString::fromStdString(name);
  const int id = service_->CreateRibbon(reinterpret_cast<LPCWSTR>(folder.utf16()),
                                        reinterpret_cast<LPCWSTR>(addin.utf16()), &ribbon);
  if (ribbon) ribbons_.push_back(ribbon);
  if (id > 0) InjectObject(id, "t", object_);
  return id;
}

void BridgeTest::InjectObject(int browser_id, const std::string& name, TestObject* object) {
  InPage(browser_id, [&](CefRefPtr<CefV8Context> context) {
    // Made as during the page's set-up, so that its class table is the
    // page's.
    CurrentBrowserScope scope(GetService()->GetBrowsersSession(), browser_id, true);
    CefRefPtr<CefV8Value> value;
    WrapTestObject(value, object);
    context->GetGlobal()->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_NONE);
  });
}

void BridgeTest::InjectNative(int browser_id, const std::string& name, NativeBody body) {
  InPage(browser_id, [&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Handler> handler = new engine_test::FunctionHandler(
        [body = std::move(body)](const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& result, CefString&) {
          body(arguments, result);
          // The call always counts as handled; |body| gets no exception argument to report an
          // error with.
          return true;
        });
    context->GetGlobal()->SetValue(name, CefV8Value::CreateFunction(name, handler), V8_PROPERTY_ATTRIBUTE_NONE);
  });
}

void BridgeTest::EvalInPage(int browser_id, const std::string& code) {
  InPage(browser_id, [&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    // A script error fails the test with the exception's message but does not stop it.
    EXPECT_TRUE(context->Eval(code, result, exception)) << (exception ? exception->GetMessage().ToString() : "");
  });
}

int BridgeTest::Execute(int browser_id, const std::string& text, int queue_if_busy, int force) {
  const QString script = QString::fromStdString(text);
  return service_->ExecuteScript(browser_id, reinterpret_cast<LPCWSTR>(script.utf16()), queue_if_busy, force);
}

std::string BridgeTest::Records(const TestObject& object) {
  std::string joined;
  for (const QString& record : object.records()) {
    // Records "a" and "b" give "a,b", and no records give an empty string. Empty records at the
    // front leave no comma.
    if (!joined.empty()) joined += ",";
    joined += record.toStdString();
  }
  return joined;
}

}  // namespace bridge_test
