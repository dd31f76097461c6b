// The engine's browsers and frames.
//
// A browser lives on the UI thread from its creation to its OnBeforeClose;
// its frames' documents (script contexts) live on the renderer thread. The
// objects themselves may be referenced from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/cef_browser.h"
#include "engine/cef_client.h"
#include "engine/cef_frame.h"

namespace engine {

class BrowserImpl;
class Document;

class FrameImpl : public CefFrame {
 public:
  FrameImpl(CefRefPtr<BrowserImpl> browser, CefRefPtr<FrameImpl> parent, CefString name);
  ~FrameImpl() override;

  // CefFrame
  bool IsValid() override { return valid_; }
  void LoadURL(const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) override;
  bool IsMain() override { return parent_ == nullptr; }
  CefString GetName() override { return name_; }
  int64 GetIdentifier() override { return id_; }
  CefRefPtr<CefFrame> GetParent() override { return parent_.get(); }
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefV8Context> GetV8Context() override;

  BrowserImpl* browser() const { return browser_.get(); }
  FrameImpl* parent() const { return parent_.get(); }
  void SetURL(const CefString& url);
  void Invalidate() { valid_ = false; }

  // Loads: each new load of the frame gets a new generation; steps of an
  // older load see that they are stale and stop.
  std::uint64_t BeginLoad() { return ++load_generation_; }
  bool IsCurrentLoad(std::uint64_t generation) const { return valid_ && load_generation_ == generation; }
  void CancelLoads() { ++load_generation_; }

  // Renderer thread: the current document and the inner frames it made.
  Document* document() const { return document_.get(); }
  void SetDocument(std::unique_ptr<Document> document);
  std::unique_ptr<Document> TakeDocument();
  std::vector<CefRefPtr<FrameImpl>>& children() { return children_; }

 private:
  const int64 id_;
  const CefRefPtr<BrowserImpl> browser_;
  const CefRefPtr<FrameImpl> parent_;
  const CefString name_;
  std::atomic<bool> valid_{true};
  std::atomic<std::uint64_t> load_generation_{0};
  std::mutex url_mutex_;
  CefString url_;
  std::unique_ptr<Document> document_;
  std::vector<CefRefPtr<FrameImpl>> children_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

class BrowserImpl : public CefBrowser, public CefBrowserHost {
 public:
  enum class State { kOpen, kClosing, kClosed };

  BrowserImpl(int id, CefRefPtr<CefClient> client, HWND window);
  ~BrowserImpl() override;

  // CefBrowser
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  bool IsLoading() override { return loading_; }
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == id_; }
  CefRefPtr<CefFrame> GetMainFrame() override;

  // CefBrowserHost
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  CefWindowHandle GetWindowHandle() override { return window_; }
  CefRefPtr<CefClient> GetClient() override;

  // The main frame (made right after construction, dropped when closed).
  CefRefPtr<FrameImpl> main_frame();
  void SetMainFrame(CefRefPtr<FrameImpl> frame);

  void SetLoading(bool loading) { loading_ = loading; }
  void ClearWindow() { window_ = nullptr; }

  // Changed on the UI thread only.
  State state() const { return state_; }
  void SetState(State state) { state_ = state; }
  // Set while DoClose is asked; a close asked for meanwhile does nothing.
  bool asking_close() const { return asking_close_; }
  void SetAskingClose(bool asking) { asking_close_ = asking; }

  // The client's handlers, or null.
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();
  CefRefPtr<CefDisplayHandler> DisplayHandler();

  // Drops the client and the main frame (after OnBeforeClose), which ends
  // the references between browser, frames and client.
  void DropReferences();

 private:
  const int id_;
  std::atomic<HWND> window_;
  std::atomic<bool> loading_{false};
  std::atomic<State> state_{State::kOpen};
  bool asking_close_ = false;
  std::mutex mutex_;
  CefRefPtr<CefClient> client_;
  CefRefPtr<FrameImpl> main_frame_;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace engine
