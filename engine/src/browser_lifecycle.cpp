/*
 * Takes browsers from creation to their end by passing each step between the UI and renderer
 * threads. Opening makes the window and the browser on the UI thread, informs the renderer's
 * handler, then returns to the UI thread to start the first load. Closing marks the browser as
 * closing, removes its window, releases its documents on the renderer thread and finishes on the
 * UI thread. The checks for the open state make a second close, from whichever path, do nothing.
 */
#include "engine/internal/browser_lifecycle.h"

#include <atomic>

#include "engine/cef_browser.h"
#include "engine/internal/browser_events.h"
#include "engine/internal/browser_window.h"
#include "engine/internal/engine_core.h"
#include "engine/internal/engine_threads.h"
#include "engine/internal/page_loader.h"

namespace engine {
namespace {

int NextBrowserId() {
  static std::atomic<int> next{0};  // unique for the life of the process
  return ++next;
}

void CreateOnUi(const CefWindowInfo& window_info, CefRefPtr<CefClient> client, const std::string& url) {
  // Checked again although CreateBrowser did so: a shutdown may have begun while this task waited
  // in the queue.
  if (ShuttingDown()) return;
  const int id = NextBrowserId();
  HWND window = CreateBrowserWindow(window_info, id);
  if (!window) return;
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(id, client, window);
  browser->SetMainFrame(new FrameImpl(browser, nullptr, CefString()));
  // Registered before OnAfterCreated, because window messages find the browser by its id and the
  // client may close it from within that callback.
  RegisterBrowser(browser);
  if (CefRefPtr<CefLifeSpanHandler> handler = browser->LifeSpanHandler()) handler->OnAfterCreated(browser.get());
  CefBrowserEvent opened;
  opened.kind = CefBrowserEvent::Kind::kOpened;
  opened.browser_id = id;
  opened.window = window;
  opened.url = url;
  ReportBrowserEvent(opened);
  RendererThread().Post([browser, url] {
    if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
      handler->OnBrowserCreated(browser.get());
    }
    UiThread().Post([browser, url] {
      // Posted from the renderer task, so OnBrowserCreated has returned before the load starts.
      // The browser may have been closed meanwhile, hence the check; an empty URL leaves it open
      // with nothing loaded.
      if (browser->state() == BrowserImpl::State::kOpen && !url.empty()) StartLoad(browser->main_frame(), url, nullptr);
    });
  });
}

}  // namespace

void CloseBrowserOnUi(CefRefPtr<BrowserImpl> browser, bool ask) {
  // asking_close stops a nested request: DoClose may itself call CloseBrowser or let a WM_CLOSE
  // through, and the client would be asked again without end.
  if (browser->state() != BrowserImpl::State::kOpen || browser->asking_close()) return;
  if (ask) {
    if (CefRefPtr<CefLifeSpanHandler> handler = browser->LifeSpanHandler()) {
      browser->SetAskingClose(true);
      const bool keep_open = handler->DoClose(browser.get());
      browser->SetAskingClose(false);
      if (keep_open) return;
    }
  }
  // DoClose may have destroyed the window, for instance along with its parent, and so ended the
  // open state during the call.
  if (browser->state() != BrowserImpl::State::kOpen) return;
  DestroyBrowser(browser, false);
}

void DestroyBrowser(CefRefPtr<BrowserImpl> browser, bool window_gone) {
  if (browser->state() != BrowserImpl::State::kOpen) return;
  // Set before the window is destroyed, so that any close arriving during the destruction returns
  // at the first check.
  browser->SetState(BrowserImpl::State::kClosing);
  HWND window = browser->GetWindowHandle();
  browser->ClearWindow();
  // |window_gone| is true when WM_DESTROY brought us here: Windows is then already destroying the
  // window.
  if (window && !window_gone) DestroyBrowserWindow(window);
  CefRefPtr<FrameImpl> main_frame = browser->main_frame();
  if (main_frame) main_frame->CancelLoads();
  RendererThread().Post([browser, main_frame] {
    if (main_frame) {
      // Done before OnBrowserDestroyed, and on the thread where the scripts run.
      ReleaseFrameDocuments(main_frame.get());
      main_frame->Invalidate();
    }
    if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
      handler->OnBrowserDestroyed(browser.get());
    }
    UiThread().Post([browser] {
      if (CefRefPtr<CefLifeSpanHandler> handler = browser->LifeSpanHandler()) handler->OnBeforeClose(browser.get());
      // Before the browser is unregistered, which lets a shutdown go on.
      CefBrowserEvent closed;
      closed.kind = CefBrowserEvent::Kind::kClosed;
      closed.browser_id = browser->GetIdentifier();
      ReportBrowserEvent(closed);
      browser->SetState(BrowserImpl::State::kClosed);
      browser->SetLoading(false);
      ForgetBrowserLoads(browser->GetIdentifier());
      // Only after OnBeforeClose, since that handler is reached through the client dropped here.
      // The task's own reference keeps the browser itself alive to the end.
      browser->DropReferences();
      UnregisterBrowser(browser->GetIdentifier());
    });
  });
}

}  // namespace engine

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings& settings, CefRefPtr<CefRequestContext> request_context) {
  // True means only that the creation was queued: if the window then cannot be made, or a shutdown
  // begins first, no OnAfterCreated follows.
  if (engine::ShuttingDown() || windowInfo.windowless_rendering_enabled) return false;
  const std::string target = url.ToString();
  return engine::UiThread().Post([windowInfo, client, target] { engine::CreateOnUi(windowInfo, client, target); });
}
