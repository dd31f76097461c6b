// Display notifications; they run on the UI thread.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"

class CefDisplayHandler : public virtual CefBase {
 public:
  // A console message of a page (console.log and the like, uncaught
  // exceptions). Return true to keep it off standard error; it is recorded
  // in the engine's console log either way.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message, const CefString& source,
                                int line) {
    return false;
  }
};
