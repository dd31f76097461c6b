// Browsers and their hosts.
#pragma once

#include "engine/cef_frame.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_request_context.h"
#include "engine/cef_settings.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"
#include "engine/cef_window_info.h"

class CefBrowserHost;
class CefClient;

class CefBrowser : public virtual CefBase {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  // True while a frame of the browser is loading (between the two
  // OnLoadingStateChange notifications).
  virtual bool IsLoading() = 0;
  // Unique in the process, positive.
  virtual int GetIdentifier() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
};

// The browser-side half of a browser: its window and its client.
class CefBrowserHost : public virtual CefBase {
 public:
  // Starts the creation of a browser on the UI thread: its window from
  // |windowInfo|, OnAfterCreated, the renderer's OnBrowserCreated, then the
  // load of |url| (nothing is loaded when it is empty). Returns true when
  // the creation has started, false when the engine is not running or
  // |windowInfo| asks for what the engine does not offer.
  static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                            const CefBrowserSettings& settings, CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Asks the life-span handler's DoClose on the UI thread; unless it
  // returns true the window is destroyed, every frame's context released,
  // OnBrowserDestroyed runs on the renderer and OnBeforeClose on the UI
  // thread. A close of a browser that is already closing does nothing.
  // |force_close| skips nothing here: pages have no unload handlers.
  virtual void CloseBrowser(bool force_close) = 0;
  // The browser's window; null once it has been destroyed.
  virtual CefWindowHandle GetWindowHandle() = 0;
  virtual CefRefPtr<CefClient> GetClient() = 0;
};
