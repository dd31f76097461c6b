// Notifications of the renderer side of the engine; they run on the
// renderer thread.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/cef_process_message.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_types.h"
#include "engine/cef_v8.h"
#include "engine/cef_values.h"

class CefRenderProcessHandler : public virtual CefBase {
 public:
  // The renderer thread has started; |extra_info| is what the browser
  // side's OnRenderProcessThreadCreated put into its list (read-only).
  virtual void OnRenderThreadCreated(CefRefPtr<CefListValue> extra_info) {}
  // The script engine is ready, before any browser exists.
  virtual void OnWebKitInitialized() {}
  // A browser was created (after its OnAfterCreated, before its first
  // load).
  virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser) {}
  // A browser is gone (after all its contexts were released, before its
  // OnBeforeClose).
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {}
  // A frame's new context, entered during the call, before any script of
  // its document runs.
  virtual void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {}
  // A frame's context is about to go (a new load of the frame, the frame's
  // removal, the browser's close); entered during the call and invalid
  // after it.
  virtual void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {}
  // A message from the browser side; nothing sends such messages here.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) {
    return false;
  }
};
