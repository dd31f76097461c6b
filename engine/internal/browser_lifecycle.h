// Creating and closing browsers (UI thread).
#pragma once

#include "engine/internal/browser_impl.h"

namespace engine {

// Closes |browser| when it is open: asks DoClose when |ask| is set, then
// destroys it (DestroyBrowser).
void CloseBrowserOnUi(CefRefPtr<BrowserImpl> browser, bool ask);

// Destroys an open browser: its window, then on the renderer every frame's
// context and OnBrowserDestroyed, then on the UI thread OnBeforeClose.
// |window_gone| when its window was already destroyed by someone else.
void DestroyBrowser(CefRefPtr<BrowserImpl> browser, bool window_gone);

}  // namespace engine
