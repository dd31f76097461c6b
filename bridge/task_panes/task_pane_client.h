// ZTPCefHandler: the engine client of one task pane's browser and the
// notification sink the host calls for the pane (IZJSCTPSyncNotify).
//
// - Create (host thread): keeps the pane window and starts a child browser
//   filling its client area, with no page yet.
// - Navigate (host thread): keeps the URL; the page is loaded once the
//   browser exists, so it loads at the later of the creation and the
//   navigation, once per Navigate.
// - Resize (host thread): the browser window fills the given size at the
//   pane's top left.
// - Close (host thread): the browser is closed on the engine's UI thread;
//   its window goes with the host's pane window.
// - The browser is registered under the pane's add-in group at every
//   loading-state change and unregistered when it has closed.
//
// The host calls the sink without holding references: the task-pane
// service keeps each handler for as long as its pane lives, and a handler
// whose browser was refused, is closing or has closed ignores the host's
// calls.
// The browser, URL and pane window are guarded by a lock: the host thread
// and the engine's UI thread both use them.
#pragma once

#include "bridge/browsers/browser_registry.h"
#include "engine/base/lock.h"
#include "engine/cef_browser.h"
#include "engine/cef_client.h"
#include "engine/cef_context_menu_handler.h"
#include "engine/cef_display_handler.h"
#include "engine/cef_drag_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_load_handler.h"
#include "engine/cef_request_handler.h"
#include "host/interfaces/task_pane_interfaces.h"

class ZTPCefHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefDragHandler,
                      public CefContextMenuHandler,
                      public CefRequestHandler,
                      public IZJSCTPSyncNotify {
 public:
  // |group| (may be kNoBrowserGroup) is the add-in the pane's browser is
  // registered under.
  explicit ZTPCefHandler(BrowserGroupKey group);
  ZTPCefHandler(const ZTPCefHandler&) = delete;
  ZTPCefHandler& operator=(const ZTPCefHandler&) = delete;

  // IZJSCTPSyncNotify (host thread)
  STDMETHODIMP Resize(int width, int height) override;
  // E_FAIL when the engine refuses the browser at once.
  STDMETHODIMP Create(HWND parent) override;
  STDMETHODIMP Navigate(LPCWSTR url) override;
  STDMETHODIMP Close() override;

  // CefClient
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefLifeSpanHandler (engine UI thread)
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  // Sets the service's closing flag and keeps the window: it goes with the
  // pane window.
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler (engine UI thread)
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) override;

  // The pane's browser from its creation until it is closed, or null.
  CefRefPtr<CefBrowser> browser();
  // On the engine's UI thread: closes the browser and forgets it; on any
  // other thread: posts itself there.
  void CloseOnUiThread(bool force);

 private:
  // Loads the URL of the last Navigate when it is not loaded yet and the
  // browser exists.
  void LoadPendingUrl();

  BrowserGroupKey group_;
  base::Lock lock_;
  CefRefPtr<CefBrowser> browser_;
  CefString url_;
  bool url_pending_ = false;  // a Navigate's URL waits for the browser
  HWND parent_window_ = nullptr;

  IMPLEMENT_REFCOUNTING(ZTPCefHandler);
};
