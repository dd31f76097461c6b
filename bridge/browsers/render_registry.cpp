/*
 * Keeps one counted reference per browser id in a map; each method checks for null or asks the
 * browser for its id first, and holds the lock only for the map access.
 */
#include "bridge/browsers/render_registry.h"

void ZJSRenderSession::AddBrowser(CefRefPtr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  base::AutoLock lock(lock_);
  browsers_[id] = browser;
}

void ZJSRenderSession::RemoveBrowser(CefRefPtr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  base::AutoLock lock(lock_);
  browsers_.erase(id);
}

CefRefPtr<CefBrowser> ZJSRenderSession::GetBrowser(int browser_id) {
  base::AutoLock lock(lock_);
  const auto it = browsers_.find(browser_id);
  return it == browsers_.end() ? nullptr : it->second;
}
