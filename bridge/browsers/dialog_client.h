// ZDialogCefClient: the engine client of a window opened with ShowDialog.
// Besides what ZCefClient does, it gives the dialog window the host
// application's small icon, makes a modal dialog disable its parent window
// from its creation until its close is accepted, and refuses to close while
// a script run uses the dialog's browser (a later close asks again).
#pragma once

#include "bridge/browsers/page_client.h"
#include "platform/win32/types.h"

class ZDialogCefClient : public ZCefClient {
 public:
  // Host thread. |parent| is the window a modal dialog disables while it is
  // open; null for a modeless dialog, which touches no other window. The
  // dialog's small icon is made here, where Qt may render it.
  ZDialogCefClient(BrowserGroupKey group, HWND parent);
  ~ZDialogCefClient() override;

  // CefLifeSpanHandler: the small icon (the application's window icon, made
  // at construction) and the disabling of the parent.
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  // True (keep the window open) while a lease is held or the browser is
  // already closing; otherwise marks it closing, sets the service's closing
  // flag, re-enables the parent and returns false.
  bool DoClose(CefRefPtr<CefBrowser> browser) override;

 private:
  HWND parent_window_;
  // Given to this client's windows and destroyed with the client; null when
  // the application has no icon.
  const HICON small_icon_;
};
