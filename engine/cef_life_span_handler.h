// Notifications of a browser's life; all run on the UI thread.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_settings.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"
#include "engine/cef_window_info.h"

class CefClient;

// Features a page asked for when it opened a pop-up.
struct CefPopupFeatures {
  int x = 0;
  int xSet = 0;
  int y = 0;
  int ySet = 0;
  int width = 0;
  int widthSet = 0;
  int height = 0;
  int heightSet = 0;
  int menuBarVisible = 1;
  int statusBarVisible = 1;
  int toolBarVisible = 1;
  int locationBarVisible = 1;
  int scrollbarsVisible = 1;
  int resizable = 1;
  int fullscreen = 0;
  int dialog = 0;
};

class CefLifeSpanHandler : public virtual CefBase {
 public:
  using WindowOpenDisposition = cef_window_open_disposition_t;

  // Before a page opens a pop-up; return true to cancel it. Pages here
  // cannot open pop-ups (no window.open), so this is never called.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& target_url,
                             const CefString& target_frame_name, WindowOpenDisposition target_disposition,
                             bool user_gesture, const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                             CefRefPtr<CefClient>& client, CefBrowserSettings& settings, bool* no_javascript_access) {
    return false;
  }
  // After the browser's window has been made, before anything is loaded.
  virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}
  // To run a modal loop for the browser; never called here (no modal
  // pages).
  virtual bool RunModal(CefRefPtr<CefBrowser> browser) { return false; }
  // When the browser is asked to close. Return true to keep it open (the
  // application closes the window itself later); false lets the engine
  // destroy the window and finish the close.
  virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }
  // The last notification of a browser, after its window is gone and its
  // contexts have been released.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};
