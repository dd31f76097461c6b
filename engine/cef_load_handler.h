// Notifications of loading; all run on the UI thread.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"

class CefLoadHandler : public virtual CefBase {
 public:
  using ErrorCode = cef_errorcode_t;

  // The browser started (isLoading true) or finished loading its main
  // frame; a finished load comes after every OnLoadEnd or OnLoadError.
  virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) {}
  // A frame's new document is about to be set up (before its context is
  // created and its scripts run).
  virtual void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {}
  // A frame's document has loaded: its scripts and load listeners have run.
  virtual void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {}
  // A frame's document could not be loaded.
  virtual void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                           const CefString& errorText, const CefString& failedUrl) {}
};
