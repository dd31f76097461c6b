/*
 * Keeps the browser registry in step with a page's life: loading-state changes register the
 * browser and then wake the waiting thread, and closing removes it. Both paths reach the registry
 * through the current owner and do nothing without one.
 */
#include "bridge/browsers/page_client.h"

#include "bridge/browsers/browser_owner.h"
#include "bridge/browsers/browser_registry.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/synchronization/events.h"

void UnregisterClosedBrowser(CefRefPtr<CefBrowser> browser) {
  BrowserOwner* owner = GetBrowserOwner();
  if (!owner) return;
  // Removal comes first, so the closing flag stays set until the browser has left the registry.
  if (ZJSBrowsersSession* session = owner->GetBrowsersSession()) session->RemoveBrowser(browser);
  owner->SetClosingFlag(false);
}

// The event starts unset and resets itself when a wait succeeds. Several sets before a wait count
// as one, so a waiter should check LoadedBrowserId rather than count wakes.
ZCefClient::ZCefClient(BrowserGroupKey group)
    : group_(group), loading_state_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

ZCefClient::~ZCefClient() { CloseHandle(loading_state_event_); }

bool ZCefClient::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                          CefRefPtr<CefProcessMessage> message) {
  return false;
}

void ZCefClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {}

void ZCefClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) { UnregisterClosedBrowser(browser); }

void ZCefClient::OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                                  const CefString& suggested_name, CefRefPtr<CefBeforeDownloadCallback> callback) {}

void ZCefClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                                      bool canGoForward) {
  BrowserOwner* owner = GetBrowserOwner();
  if (!owner) return;
  // Runs at both the start and end of a load; the second call replaces the same entry.
  if (ZJSBrowsersSession* session = owner->GetBrowsersSession()) session->AddBrowser(group_, browser);
  // Only after the registration: whoever sees the loaded id finds the
  // registration made.
  loaded_browser_id_.store(isLoading || !browser ? -1 : browser->GetIdentifier(), std::memory_order_release);
  SetEvent(loading_state_event_);
}
