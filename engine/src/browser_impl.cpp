/*
 * Implements the frame and browser objects that client code holds, mostly by handing work to the
 * right thread: loads go to the UI thread, scripts to the renderer thread. Each posted task
 * carries a counted reference, so its object lives until the task has run. The frame's URL, and
 * the browser's client and main frame, are read and replaced under mutexes; the frame's document
 * is reached without one. DropReferences lets go of the client and main frame at the end of a
 * browser's life.
 */
#include "engine/internal/browser_impl.h"

#include "engine/internal/browser_lifecycle.h"
#include "engine/internal/document.h"
#include "engine/internal/engine_core.h"
#include "engine/internal/engine_threads.h"
#include "engine/internal/page_loader.h"
#include "engine/internal/v8_context_impl.h"

namespace engine {
namespace {

// Ids start at 1 and are shared by the frames of all browsers; the atomic counter keeps them
// unique whichever thread makes a frame.
int64 NextFrameId() {
  static std::atomic<int64> next{0};
  return ++next;
}

}  // namespace

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser, CefRefPtr<FrameImpl> parent, CefString name)
    : id_(NextFrameId()), browser_(browser), parent_(parent), name_(std::move(name)) {}

FrameImpl::~FrameImpl() = default;

void FrameImpl::LoadURL(const CefString& url) {
  CefRefPtr<FrameImpl> self(this);
  const std::string target = url.ToString();
  UiThread().Post([self, target] { StartLoad(self, target, nullptr); });
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) {
  // On the renderer thread the script has run by the time this returns; from any other thread it
  // runs later, in the order of posting.
  if (OnRendererThread()) {
    RunInFrame(this, code, script_url, start_line);
    return;
  }
  CefRefPtr<FrameImpl> self(this);
  RendererThread().Post([self, code, script_url, start_line] { RunInFrame(self.get(), code, script_url, start_line); });
}

CefString FrameImpl::GetURL() {
  std::lock_guard lock(url_mutex_);
  return url_;
}

void FrameImpl::SetURL(const CefString& url) {
  std::lock_guard lock(url_mutex_);
  url_ = url;
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser_.get(); }

CefRefPtr<CefV8Context> FrameImpl::GetV8Context() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !document_) return nullptr;
  // The context's local handle needs this scope. The returned object keeps a handle of its own, so
  // it may outlive the scope.
  v8::HandleScope scope(isolate);
  return new V8ContextImpl(isolate, document_->context(isolate));
}

// Assigning deletes the document held before, so a caller that still needs it has to use
// TakeDocument first. After TakeDocument the frame has none, and GetV8Context returns null.
void FrameImpl::SetDocument(std::unique_ptr<Document> document) { document_ = std::move(document); }

std::unique_ptr<Document> FrameImpl::TakeDocument() { return std::move(document_); }

BrowserImpl::BrowserImpl(int id, CefRefPtr<CefClient> client, HWND window)
    : id_(id), window_(window), client_(client) {}

BrowserImpl::~BrowserImpl() = default;

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() { return main_frame().get(); }

CefRefPtr<FrameImpl> BrowserImpl::main_frame() {
  std::lock_guard lock(mutex_);
  return main_frame_;
}

void BrowserImpl::SetMainFrame(CefRefPtr<FrameImpl> frame) {
  std::lock_guard lock(mutex_);
  main_frame_ = frame;
}

CefRefPtr<CefClient> BrowserImpl::GetClient() {
  std::lock_guard lock(mutex_);
  return client_;
}

void BrowserImpl::CloseBrowser(bool force_close) {
  CefRefPtr<BrowserImpl> self(this);
  // Already on the UI thread, the client is asked before this call returns; elsewhere the request
  // is only queued.
  if (OnUiThread()) {
    CloseBrowserOnUi(self, true);
  } else {
    UiThread().Post([self] { CloseBrowserOnUi(self, true); });
  }
}

// GetClient has released the mutex by the time the client is called, so the client may call back
// into the browser. Once DropReferences has run, the client is null and so is the handler.
CefRefPtr<CefLifeSpanHandler> BrowserImpl::LifeSpanHandler() {
  CefRefPtr<CefClient> client = GetClient();
  return client ? client->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> BrowserImpl::LoadHandler() {
  CefRefPtr<CefClient> client = GetClient();
  return client ? client->GetLoadHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> BrowserImpl::DisplayHandler() {
  CefRefPtr<CefClient> client = GetClient();
  return client ? client->GetDisplayHandler() : nullptr;
}

void BrowserImpl::DropReferences() {
  CefRefPtr<CefClient> client;
  CefRefPtr<FrameImpl> frame;
  {
    std::lock_guard lock(mutex_);
    // Swapped out under the lock but released after it, when the locals go out of scope: the
    // destructors of the last references may run client code, which must not happen with the mutex
    // held.
    client.swap(client_);
    frame.swap(main_frame_);
  }
}

}  // namespace engine
