// The native windows of browsers (UI thread).
#pragma once

#include "engine/cef_window_info.h"

namespace engine {

// Creates the window of browser |browser_id| as |window_info| describes;
// null when the window cannot be made. WM_CLOSE to the window asks the
// browser to close; its destruction by anyone else (with its parent or
// owner) destroys the browser.
HWND CreateBrowserWindow(const CefWindowInfo& window_info, int browser_id);
// Destroys a browser's window without notifying the browser.
void DestroyBrowserWindow(HWND window);

}  // namespace engine
