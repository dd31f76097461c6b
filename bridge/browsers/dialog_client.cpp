#include "bridge/browsers/dialog_client.h"

#include "bridge/browsers/browser_owner.h"
#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/icon_handle.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/icons.h"
#include "platform/win32/windows/window.h"

ZDialogCefClient::ZDialogCefClient(BrowserGroupKey group, HWND parent)
    : ZCefClient(group), parent_window_(parent), small_icon_(SmallApplicationIcon()) {}

ZDialogCefClient::~ZDialogCefClient() {
  // The windows that showed the icon are gone by now.
  if (small_icon_) DestroyIcon(small_icon_);
}

void ZDialogCefClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  ZCefClient::OnAfterCreated(browser);

  CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  const HWND window = host ? host->GetWindowHandle() : nullptr;
  if (window && small_icon_) SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));

  if (parent_window_) EnableWindow(parent_window_, FALSE);
}

bool ZDialogCefClient::DoClose(CefRefPtr<CefBrowser> browser) {
  BrowserOwner* owner = GetBrowserOwner();
  ZJSBrowsersSession* session = owner ? owner->GetBrowsersSession() : nullptr;
  if (!browser || !session) return false;
  // Refused while a script run holds the browser (or it is already closing):
  // the window stays open and a later close asks again.
  if (!session->MarkClosing(browser->GetIdentifier(), true)) return true;
  owner->SetClosingFlag(true);
  if (parent_window_) EnableWindow(parent_window_, TRUE);
  return false;
}
