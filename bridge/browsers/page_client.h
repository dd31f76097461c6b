// ZCefClient: the engine client of an add-in's hidden page (owned by the
// add-in's ZJSRibbon). It registers its browser in the browsers session
// under its group at every loading-state change (at the start and at the end
// of every load, which is how CreateRibbon learns that a page has loaded:
// the client's loading-state event is set after each registration, for the
// host thread to wait on) and unregisters it when it closes. Downloads never
// start; script dialogs, pop-ups and every other feature keep the engine's
// behaviour. All handler operations run on the engine's UI thread.
#pragma once

#include <atomic>

#include "bridge/browsers/browser_registry.h"
#include "engine/cef_browser.h"
#include "engine/cef_client.h"
#include "engine/cef_download_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_load_handler.h"
#include "platform/win32/types.h"

// What every client of the runtime does when its browser has closed: removes
// the browser from the browsers session (its use count or closing mark, its
// entry, its member tables and event listeners), then clears the service's
// closing flag. Shared with the task-pane client.
void UnregisterClosedBrowser(CefRefPtr<CefBrowser> browser);

class ZCefClient : public CefClient,
                   public CefLifeSpanHandler,
                   public CefDownloadHandler,
                   public CefJSDialogHandler,
                   public CefLoadHandler {
 public:
  // |group| (may be kNoBrowserGroup) is the add-in under which this client
  // registers its browsers.
  explicit ZCefClient(BrowserGroupKey group);
  ~ZCefClient() override;
  ZCefClient(const ZCefClient&) = delete;
  ZCefClient& operator=(const ZCefClient&) = delete;

  // CefClient
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefLifeSpanHandler
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefDownloadHandler: the download is never continued.
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name, CefRefPtr<CefBeforeDownloadCallback> callback) override;

  // CefLoadHandler: registers the browser whatever the flags say.
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) override;

  // The browser's id once it has been registered with its load ended; -1
  // before that and while a later load runs. Any thread.
  int LoadedBrowserId() const { return loaded_browser_id_.load(std::memory_order_acquire); }
  // An auto-reset event set after every loading-state change, once the
  // registration and the loaded id are made. Lives as long as the client.
  HANDLE loading_state_event() const { return loading_state_event_; }

 private:
  BrowserGroupKey group_;
  std::atomic<int> loaded_browser_id_{-1};
  const HANDLE loading_state_event_;

  IMPLEMENT_REFCOUNTING(ZCefClient);
};
