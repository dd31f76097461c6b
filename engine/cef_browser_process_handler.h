// Notifications of the browser side of the engine; they run on the UI
// thread.
#pragma once

#include "engine/cef_ref_counted.h"
#include "engine/cef_values.h"

class CefBrowserProcessHandler : public virtual CefBase {
 public:
  // The engine has started (once per CefInitialize).
  virtual void OnContextInitialized() {}
  // The renderer thread is being started; what is put into |extra_info|
  // reaches CefRenderProcessHandler::OnRenderThreadCreated.
  virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue> extra_info) {}
};
