// ZJSRenderSession: the renderer-side registry, browser id to browser, for
// the browsers the renderer thread has been told of (OnBrowserCreated,
// OnBrowserDestroyed). Thread-safe; guarded by one critical-section lock.
#pragma once

#include <map>

#include "engine/base/lock.h"
#include "engine/cef_browser.h"
#include "engine/cef_ref_counted.h"

class ZJSRenderSession : public virtual CefBase {
 public:
  ZJSRenderSession() = default;
  ZJSRenderSession(const ZJSRenderSession&) = delete;
  ZJSRenderSession& operator=(const ZJSRenderSession&) = delete;

  // Stores the browser under its id, replacing an entry of that id.
  void AddBrowser(CefRefPtr<CefBrowser> browser);
  // Erases the browser's id if present.
  void RemoveBrowser(CefRefPtr<CefBrowser> browser);
  // The browser of that id, or null.
  CefRefPtr<CefBrowser> GetBrowser(int browser_id);

 private:
  std::map<int, CefRefPtr<CefBrowser>> browsers_;
  base::Lock lock_;

  IMPLEMENT_REFCOUNTING(ZJSRenderSession);
};
