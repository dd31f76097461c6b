/*
 * Starts the engine inside the test process and turns its notifications into strings in one shared
 * EventLog. The application and client callbacks add events, and the test thread blocks in WaitFor
 * until the one it needs has arrived. Code for an engine thread goes through PostTo, and RunOn
 * adds the wait for its end. EngineTest starts the engine before each test and shuts it down
 * afterwards, while OpenAndLoad and CloseAndWait pair a browser request with the event that
 * completes it.
 */
#include "tests/support/engine_test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>

#include "engine/engine_console.h"
#include "platform/win32/windows/window.h"

namespace engine_test {

void EventLog::Add(const std::string& event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  // Notified after the lock is released, so a woken waiter does not run straight into a held
  // mutex.
  changed_.notify_all();
}

std::vector<std::string> EventLog::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// Events already in the list count too, so the wait returns at once if |event| was added often
// enough before the call. Names must match exactly.
void EventLog::WaitFor(const std::string& event, int count) const {
  std::unique_lock lock(mutex_);
  const bool seen = changed_.wait_for(lock, std::chrono::seconds(60), [&] {
    int found = 0;
    for (const auto& e : events_) found += e == event ? 1 : 0;
    return found >= count;
  });
  ASSERT_TRUE(seen) << "never saw: " << event << " (x" << count << ")";
}

int EventLog::Count(const std::string& event) const {
  std::lock_guard lock(mutex_);
  int found = 0;
  for (const auto& e : events_) found += e == event ? 1 : 0;
  return found;
}

bool EventLog::Contains(const std::string& event) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : events_) {
    if (e == event) return true;
  }
  return false;
}

// Counts start again from 0, so a later WaitFor sees only what is added from now on.
void EventLog::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

std::string FrameLabel(CefRefPtr<CefFrame> frame) {
  // The main frame gives "main" even when it has a name of its own.
  if (!frame) return "none";
  return frame->IsMain() ? "main" : frame->GetName().ToString();
}

void TestApp::OnBrowserCreated(CefRefPtr<CefBrowser> browser) { log_.Add("created"); }

void TestApp::OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) { log_.Add("destroyed"); }

void TestApp::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                               CefRefPtr<CefV8Context> context) {
  // Logged before the hook runs, so seeing this event does not yet mean that the test's natives
  // are installed.
  log_.Add("context " + FrameLabel(frame));
  if (on_context_created) on_context_created(context);
}

void TestApp::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {
  log_.Add("released " + FrameLabel(frame));
}

void TestClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  {
    std::lock_guard lock(mutex_);
    // Stored before the event is logged, so a test that has waited for "after-created" gets the
    // browser from browser().
    browser_ = browser;
  }
  log_.Add("after-created");
}

bool TestClient::DoClose(CefRefPtr<CefBrowser> browser) {
  log_.Add("do-close");
  // False lets the close go on; true holds it back.
  return keep_open;
}

void TestClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  {
    std::lock_guard lock(mutex_);
    // Drops the client's reference before "before-close" is logged; from then on browser() returns
    // null.
    browser_ = nullptr;
  }
  log_.Add("before-close");
}

void TestClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool, bool) {
  log_.Add(isLoading ? "loading" : "not-loading");
}

void TestClient::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  log_.Add("load-start " + FrameLabel(frame));
}

void TestClient::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {
  // A main frame loaded with status 200 gives "load-end main 200".
  log_.Add("load-end " + FrameLabel(frame) + " " + std::to_string(httpStatusCode));
}

void TestClient::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                             const CefString& errorText, const CefString& failedUrl) {
  // The event ends with the error's text, not with the number in errorCode.
  log_.Add("load-error " + FrameLabel(frame) + " " + errorText.ToString());
}

CefRefPtr<CefBrowser> TestClient::browser() {
  std::lock_guard lock(mutex_);
  // The caller gets a reference of its own, which stays valid if OnBeforeClose clears browser_
  // meanwhile.
  return browser_;
}

bool PostTo(CefThreadId thread, std::function<void()> work) {
  return CefPostTask(thread, CefCreateClosureTask(base::Closure(std::move(work))));
}

// Must not be called on |thread| itself, because the queued task could then never run and the wait
// would not end. If posting fails, the assertion returns before the wait. The captures by
// reference hold because this function does not return before the task is done.
void RunOn(CefThreadId thread, const std::function<void()>& work) {
  std::promise<void> done;
  ASSERT_TRUE(PostTo(thread, [&] {
    work();
    done.set_value();
  }));
  done.get_future().wait();
}

// The empty task queues behind the earlier ones, so its end shows that they have run.
void FlushEngineThread(CefThreadId thread) {
  RunOn(thread, [] {});
}

PageFolder::PageFolder() {
  char pattern[] = "/tmp/engine_test_XXXXXX";
  // A constructor cannot use gtest's ASSERT macros, which return from the function, so the failure
  // is only recorded.
  if (mkdtemp(pattern) == nullptr) ADD_FAILURE() << "no temporary folder";
  path_ = pattern;
}

PageFolder::~PageFolder() { std::filesystem::remove_all(path_); }

std::string PageFolder::Write(const std::string& name, const std::string& content) {
  const std::filesystem::path path = path_ / name;
  // |name| may contain subfolders, such as "a/b.html"; they are created as needed.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

CefWindowInfo HiddenPopupWindow() {
  CefWindowInfo window_info;
  // Without WS_VISIBLE the window stays hidden.
  window_info.style = WS_POPUP;
  window_info.window_name = "test";
  return window_info;
}

void EngineTest::SetUp() {
  CefEngineClearConsoleMessages();
  app_ = new TestApp(log_);
  CefSettings settings;
  // Keeps the renderer in the test's process, so that tests can post to its thread and its
  // callbacks can write to log_.
  settings.single_process = 1;
  settings.no_sandbox = 1;
  // Gives the engine a UI thread of its own, which leaves the test thread free to block in
  // WaitFor.
  settings.multi_threaded_message_loop = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, app_.get(), nullptr));
  // Set only after a successful start, so TearDown does not shut down an engine that never ran.
  started_ = true;
}

void EngineTest::TearDown() {
  if (started_) CefShutdown();
}

CefRefPtr<TestClient> EngineTest::OpenAndLoad(const std::string& path) {
  CefRefPtr<TestClient> client = new TestClient(log_);
  // Counted before the browser exists, so that its own load is the one awaited: with 2 loads ended
  // earlier, the wait is for the third.
  const int loads_ended = log_.Count("not-loading");
  EXPECT_TRUE(CefBrowserHost::CreateBrowser(HiddenPopupWindow(), client.get(), path, CefBrowserSettings(), nullptr));
  log_.WaitFor("not-loading", loads_ended + 1);
  return client;
}

void EngineTest::CloseAndWait(CefRefPtr<TestClient> client) {
  // The client must still have its browser here; browser() is null once OnBeforeClose has run.
  client->browser()->GetHost()->CloseBrowser(true);
  log_.WaitFor("before-close");
}

// Joins the arguments with spaces: report('a', 2, 1.5, null) adds "report a 2 1.500000 null".
// |log| must outlive the page, since the function keeps a pointer to it.
void InstallReport(CefRefPtr<CefV8Context> context, EventLog& log) {
  EventLog* target = &log;
  CefRefPtr<CefV8Value> report = CefV8Value::CreateFunction(
      "report", new FunctionHandler([target](const CefV8ValueList& args, CefRefPtr<CefV8Value>&, CefString&) {
        std::string text = "report";
        for (const auto& arg : args) {
          text += " ";
          if (arg->IsString()) {
            text += arg->GetStringValue().ToString();
          } else if (arg->IsBool()) {
            text += arg->GetBoolValue() ? "true" : "false";
          } else if (arg->IsInt()) {
            text += std::to_string(arg->GetIntValue());
          } else if (arg->IsDouble()) {
            text += std::to_string(arg->GetDoubleValue());
          } else if (arg->IsUndefined()) {
            text += "undefined";
          } else if (arg->IsNull()) {
            text += "null";
          } else {
            text += "object";
          }
        }
        target->Add(text);
        return true;
      }));
  context->GetGlobal()->SetValue("report", report, V8_PROPERTY_ATTRIBUTE_NONE);
}

}  // namespace engine_test
