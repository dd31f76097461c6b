// A stand-in browser for registry tests: an id, a loading flag, and a host
// that records its close requests and can run a hook inside CloseBrowser
// (where the real engine runs the client's DoClose and OnBeforeClose).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/cef_browser.h"
#include "engine/cef_client.h"
#include "engine/cef_task.h"

class FakeBrowserHost : public CefBrowserHost {
 public:
  struct Close {
    bool force;
    bool on_ui_thread;
  };

  explicit FakeBrowserHost(CefBrowser* browser) : browser_(browser) {}

  std::vector<Close> closes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closes_;
  }
  // Runs inside every CloseBrowser, after the close is recorded.
  void set_on_close(std::function<void()> hook) { on_close_ = std::move(hook); }

  CefRefPtr<CefBrowser> GetBrowser() override { return browser_; }
  void CloseBrowser(bool force_close) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closes_.push_back({force_close, CefCurrentlyOn(TID_UI)});
    }
    if (on_close_) on_close_();
  }
  CefWindowHandle GetWindowHandle() override { return nullptr; }
  CefRefPtr<CefClient> GetClient() override { return nullptr; }

 private:
  CefBrowser* browser_;  // the browser owns its host
  std::mutex mutex_;
  std::vector<Close> closes_;
  std::function<void()> on_close_;

  IMPLEMENT_REFCOUNTING(FakeBrowserHost);
};

class FakeBrowser : public CefBrowser {
 public:
  explicit FakeBrowser(int id) : id_(id), host_(new FakeBrowserHost(this)) {}

  FakeBrowserHost* fake_host() { return host_.get(); }
  void set_loading(bool loading) { loading_ = loading; }

  CefRefPtr<CefBrowserHost> GetHost() override { return host_.get(); }
  bool IsLoading() override { return loading_; }
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == id_; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }

 private:
  const int id_;
  std::atomic<bool> loading_{false};
  CefRefPtr<FakeBrowserHost> host_;

  IMPLEMENT_REFCOUNTING(FakeBrowser);
};
