#include "bridge/browsers/dialog_client.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include "bridge/browsers/browser_owner.h"
#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/icon_handle.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/icons.h"
#include "platform/win32/windows/system_metrics.h"
#include "platform/win32/windows/window.h"

ZDialogCefClient::ZDialogCefClient(BrowserGroupKey group, HWND parent) : ZCefClient(group), parent_window_(parent) {}

ZDialogCefClient::~ZDialogCefClient() {
  // The windows that showed these icons are gone by now.
  for (HICON icon : small_icons_) DestroyIcon(icon);
}

void ZDialogCefClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  ZCefClient::OnAfterCreated(browser);

  CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  const HWND window = host ? host->GetWindowHandle() : nullptr;
  if (window) {
    const QIcon icon = QApplication::windowIcon();
    const QSize small_size(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    const QSize size = icon.actualSize(small_size, QIcon::Normal, QIcon::Off);
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    if (!pixmap.isNull()) {
      if (const HICON small_icon = IconHandleFromPixmap(pixmap)) {
        small_icons_.push_back(small_icon);
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
      }
    }
  }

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
