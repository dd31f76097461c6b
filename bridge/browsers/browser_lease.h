// BrowserLease: one counted use of a browser for the length of a script run.
// The constructor acquires the browser from the registry; browser() is null
// when the lease was refused (unregistered or closing browser), and only a
// lease that got a browser releases it at its end.
#pragma once

#include "bridge/browsers/browser_registry.h"
#include "engine/cef_browser.h"

class BrowserLease {
 public:
  // |session| is not owned and must outlive the lease.
  BrowserLease(ZJSBrowsersSession* session, int browser_id);
  ~BrowserLease();
  BrowserLease(const BrowserLease&) = delete;
  BrowserLease& operator=(const BrowserLease&) = delete;

  CefRefPtr<CefBrowser> browser() const { return browser_; }

 private:
  ZJSBrowsersSession* session_;
  int browser_id_;
  CefRefPtr<CefBrowser> browser_;
};
