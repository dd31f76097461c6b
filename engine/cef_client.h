// The per-browser set of handlers. A getter that returns null keeps the
// engine's own behaviour for that feature.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_context_menu_handler.h"
#include "engine/cef_dialog_handler.h"
#include "engine/cef_display_handler.h"
#include "engine/cef_download_handler.h"
#include "engine/cef_drag_handler.h"
#include "engine/cef_find_handler.h"
#include "engine/cef_focus_handler.h"
#include "engine/cef_geolocation_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/cef_keyboard_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_load_handler.h"
#include "engine/cef_process_message.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_render_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/cef_types.h"

// Gives the engine one object through which to reach an application's handlers, with a null
// default for each, so a subclass overrides just the getters it needs. One class can be the client
// and several handlers at once and return itself from those getters: all of them inherit CefBase
// virtually and so share one reference count. A concrete subclass still has to supply that count,
// normally with IMPLEMENT_REFCOUNTING. Each getter returns a counted pointer, which keeps the
// handler alive while the caller holds it.
class CefClient : public virtual CefBase {
 public:
  virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
  virtual CefRefPtr<CefDialogHandler> GetDialogHandler() { return nullptr; }
  virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
  // A class handed out here must define OnBeforeDownload, which is pure virtual in
  // CefDownloadHandler.
  virtual CefRefPtr<CefDownloadHandler> GetDownloadHandler() { return nullptr; }
  virtual CefRefPtr<CefDragHandler> GetDragHandler() { return nullptr; }
  virtual CefRefPtr<CefFindHandler> GetFindHandler() { return nullptr; }
  virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
  virtual CefRefPtr<CefGeolocationHandler> GetGeolocationHandler() { return nullptr; }
  virtual CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() { return nullptr; }
  virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() { return nullptr; }
  // DoClose, which can keep a window open, and OnBeforeClose belong to this handler.
  virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderHandler> GetRenderHandler() { return nullptr; }
  virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
  // A message from the renderer side; return true when handled. Nothing
  // sends such messages here.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) {
    // False reports the message as not handled.
    return false;
  }
};
