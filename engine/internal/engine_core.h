// State of a running engine shared by its parts: the application's
// handlers, the browsers, and which engine thread the caller is on.
#pragma once

#include <vector>

#include "engine/cef_app.h"
#include "engine/internal/browser_impl.h"

namespace engine {

// The application's handlers; set before the engine threads start and
// cleared after they stop.
CefRefPtr<CefBrowserProcessHandler> BrowserProcessHandler();
CefRefPtr<CefRenderProcessHandler> RenderProcessHandler();

bool OnUiThread();
bool OnRendererThread();

// True from the start of CefShutdown: no browser is created any more.
bool ShuttingDown();

// Browsers from creation to OnBeforeClose.
void RegisterBrowser(CefRefPtr<BrowserImpl> browser);
void UnregisterBrowser(int id);
CefRefPtr<BrowserImpl> FindBrowser(int id);
std::vector<CefRefPtr<BrowserImpl>> AllBrowsers();

}  // namespace engine
