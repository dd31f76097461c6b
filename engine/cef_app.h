// The application object and the engine's start and stop.
#pragma once

#include "engine/cef_browser_process_handler.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_render_process_handler.h"
#include "engine/cef_settings.h"
#include "engine/cef_types.h"

class CefApp : public virtual CefBase {
 public:
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// Arguments of the process: its instance handle, which the engine does not
// need (null is fine).
struct CefMainArgs {
  CefMainArgs() = default;
  explicit CefMainArgs(HINSTANCE hInstance) : instance(hInstance) {}
  HINSTANCE instance = nullptr;
};

// Starts the engine: its UI thread and its renderer thread, which owns the
// script engine. |application| (may be null) is kept until CefShutdown and
// asked for its handlers once. Returns when both threads run; false when
// the engine is already running or |settings| asks for what it does not
// offer. |windows_sandbox_info| is not used.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void* windows_sandbox_info);

// Stops the engine. Browsers still open are closed first (without asking
// their DoClose), each with its usual notifications; then both threads
// stop. Call it on a thread of your own (not an engine thread); the engine
// can be started again afterwards.
void CefShutdown();
