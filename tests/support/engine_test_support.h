// Support for tests that run the engine: a running engine per test, an
// application and a client that record every notification, pages in a
// temporary folder, and the one way tests run code on the engine threads
// (posted as the engine's closure tasks, CefCreateClosureTask).
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/cef.h"

namespace engine_test {

// A thread-safe list of event names that tests wait on.
class EventLog {
 public:
  void Add(const std::string& event);
  std::vector<std::string> Events() const;
  // Waits until |event| has been added |count| times (fails the test after
  // a long safety limit, so that a hang shows as a failure).
  void WaitFor(const std::string& event, int count = 1) const;
  int Count(const std::string& event) const;
  bool Contains(const std::string& event) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> events_;
};

// The application: records the render-process notifications as
// "created", "context <frame name or main>", "released <...>",
// "destroyed", and lets a test add natives to every new context.
class TestApp : public CefApp, public CefRenderProcessHandler {
 public:
  explicit TestApp(EventLog& log) : log_(log) {}

  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;

  // Runs in OnContextCreated, with the context entered (renderer thread).
  std::function<void(CefRefPtr<CefV8Context>)> on_context_created;

 private:
  EventLog& log_;
  IMPLEMENT_REFCOUNTING(TestApp);
};

// A client recording the life-span and load notifications as
// "after-created", "loading", "load-start <frame>", "load-end <frame>",
// "load-error <frame> <code>", "not-loading", "do-close", "before-close".
class TestClient : public CefClient, public CefLifeSpanHandler, public CefLoadHandler {
 public:
  explicit TestClient(EventLog& log) : log_(log) {}

  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }

  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) override;
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  CefRefPtr<CefBrowser> browser();
  // What DoClose answers.
  std::atomic<bool> keep_open{false};

 private:
  EventLog& log_;
  std::mutex mutex_;
  CefRefPtr<CefBrowser> browser_;
  IMPLEMENT_REFCOUNTING(TestClient);
};

// "main" for the main frame, else the frame's name.
std::string FrameLabel(CefRefPtr<CefFrame> frame);

// Queues |work| on an engine thread; false when the engine does not run.
bool PostTo(CefThreadId thread, std::function<void()> work);
// Runs |work| on an engine thread and waits for it.
void RunOn(CefThreadId thread, const std::function<void()>& work);
// Waits until every task posted to |thread| so far has run.
void FlushEngineThread(CefThreadId thread);

// Page files in a temporary folder of their own, removed with the object.
class PageFolder {
 public:
  PageFolder();
  ~PageFolder();
  PageFolder(const PageFolder&) = delete;
  PageFolder& operator=(const PageFolder&) = delete;

  // Writes |content| to |name| under the folder; returns its path.
  std::string Write(const std::string& name, const std::string& content);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A hidden pop-up window, as the runtime opens an add-in's page.
CefWindowInfo HiddenPopupWindow();

// A handler whose calls run a function: window.report(...) and the like.
class FunctionHandler : public CefV8Handler {
 public:
  using Body = std::function<bool(const CefV8ValueList&, CefRefPtr<CefV8Value>&, CefString&)>;
  explicit FunctionHandler(Body body) : body_(std::move(body)) {}
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    return body_(arguments, retval, exception);
  }

 private:
  Body body_;
  IMPLEMENT_REFCOUNTING(FunctionHandler);
};

// A running engine for one test, and a folder for its pages.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes |content| to |name| under the test's folder; returns its path.
  std::string WritePage(const std::string& name, const std::string& content) { return pages_.Write(name, content); }
  const std::filesystem::path& folder() const { return pages_.path(); }
  // Opens a browser on |path| (hidden pop-up) and waits until a load has
  // ended after it was opened (its first).
  CefRefPtr<TestClient> OpenAndLoad(const std::string& path);
  // Closes the client's browser and waits for OnBeforeClose.
  void CloseAndWait(CefRefPtr<TestClient> client);

  PageFolder pages_;
  EventLog log_;
  CefRefPtr<TestApp> app_;
  bool started_ = false;
};

// Installs window.report(value): each call adds "report <String(value)>".
void InstallReport(CefRefPtr<CefV8Context> context, EventLog& log);

}  // namespace engine_test
