// Starting and stopping the engine around a test, and running code on one of
// its threads.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

#include "engine/cef_app.h"
#include "engine/cef_browser.h"
#include "engine/cef_client.h"
#include "engine/cef_closure_task.h"
#include "engine/cef_load_handler.h"
#include "engine/cef_settings.h"
#include "engine/cef_window_info.h"

// Runs |work| on the engine thread |thread| and returns when it has run.
inline void RunOnEngineThread(CefThreadId thread, std::function<void()> work) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  const bool posted = CefPostTask(thread, base::Closure(std::function<void()>([&] {
                                    work();
                                    done.set_value();
                                  })));
  ASSERT_TRUE(posted);
  finished.wait();
}

// Waits until every task posted to |thread| so far has run.
inline void FlushEngineThread(CefThreadId thread) {
  RunOnEngineThread(thread, [] {});
}

// A test with the engine running (its own UI and renderer threads).
class EngineTest : public ::testing::Test {
 protected:
  // The engine's application object; none by default.
  virtual CefRefPtr<CefApp> application() { return nullptr; }

  void SetUp() override {
    CefSettings settings;
    settings.single_process = 1;
    settings.no_sandbox = 1;
    settings.multi_threaded_message_loop = 1;
    settings.log_severity = LOGSEVERITY_DISABLE;
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, application(), nullptr));
  }
  void TearDown() override { CefShutdown(); }
};

// Page files in a temporary folder.
class TestPages {
 public:
  // Writes |html| as |name| and returns the file's path.
  QString Write(const QString& name, const QString& html) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(html.toUtf8());
    return path;
  }

 private:
  QTemporaryDir dir_;
};

// A client that only reports the end of its browser's loads.
class LoadWaitingClient : public CefClient, public CefLoadHandler {
 public:
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool, bool) override {
    if (isLoading) return;
    std::lock_guard<std::mutex> lock(mutex_);
    browser_ = browser;
    ++loads_;
    changed_.notify_all();
  }
  // Waits until |count| loads have ended; the browser.
  CefRefPtr<CefBrowser> WaitForLoads(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return loads_ >= count; });
    return browser_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  CefRefPtr<CefBrowser> browser_;
  int loads_ = 0;

  IMPLEMENT_REFCOUNTING(LoadWaitingClient);
};

// A hidden pop-up window, as the runtime opens an add-in's page.
inline CefWindowInfo HiddenPopupWindow() {
  CefWindowInfo info;
  info.style = 0x80000000;  // WS_POPUP
  info.window_name = "TEST_PAGE";
  return info;
}

// Opens |path| in a new browser and returns it once it has loaded.
inline CefRefPtr<CefBrowser> OpenLoadedPage(const QString& path) {
  CefRefPtr<LoadWaitingClient> client = new LoadWaitingClient();
  if (!CefBrowserHost::CreateBrowser(HiddenPopupWindow(), client.get(), CefString(path), CefBrowserSettings(),
                                     nullptr)) {
    return nullptr;
  }
  return client->WaitForLoads(1);
}
