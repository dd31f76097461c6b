/*
 * Runs one pane's browser between two threads: the host asks for creation, navigation, size and
 * closing, and the engine reports on its UI thread when the browser exists, loads and has closed.
 * The browser may arrive after Create has returned, so the URL and the parent window are kept in
 * fields, and whichever of Navigate and OnAfterCreated comes later starts the load. Window calls,
 * loads and closing are made after lock_ is released, so a callback they trigger can take it.
 */
#include "bridge/task_panes/task_pane_client.h"

#include "bridge/browsers/page_client.h"
#include "bridge/service/js_api_service.h"
#include "engine/cef_closure_task.h"
#include "engine/cef_frame.h"
#include "engine/cef_task.h"
#include "engine/cef_window_info.h"
#include "platform/win32/windows/window.h"

namespace {

void LoadInFrame(CefRefPtr<CefFrame> frame, CefString url) { frame->LoadURL(url); }

// The browser window fills |width| x |height| at the pane's top left, on top
// of its siblings, not activated.
void PlaceBrowserWindow(CefRefPtr<CefBrowser> browser, int width, int height) {
  CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  const HWND window = host ? host->GetWindowHandle() : nullptr;
  if (window) SetWindowPos(window, HWND_TOP, 0, 0, width, height, SWP_NOACTIVATE);
}

}  // namespace

ZTPCefHandler::ZTPCefHandler(BrowserGroupKey group) : group_(group) {}

STDMETHODIMP ZTPCefHandler::Create(HWND parent) {
  {
    // Stored before CreateBrowser, because OnAfterCreated may run on the UI thread before that
    // call returns and needs the parent to size the browser.
    base::AutoLock guard(lock_);
    parent_window_ = parent;
  }
  RECT client{};
  GetClientRect(parent, &client);
  CefWindowInfo window;
  window.SetAsChild(parent, client);
  CefBrowserSettings settings;
  if (!CefBrowserHost::CreateBrowser(window, this, CefString(), settings, nullptr)) return E_FAIL;
  return S_OK;
}

STDMETHODIMP ZTPCefHandler::Navigate(LPCWSTR url) {
  {
    base::AutoLock guard(lock_);
    // Before the browser exists a second Navigate overwrites the first, so only the last URL is
    // loaded. The flag marks the wait, not the text, so a null URL still counts as a navigation,
    // to an empty URL.
    url_ = url ? CefString(url) : CefString();
    url_pending_ = true;
  }
  LoadPendingUrl();
  return S_OK;
}

STDMETHODIMP ZTPCefHandler::Resize(int width, int height) {
  // Does nothing while there is no browser; OnAfterCreated takes the size from the parent's client
  // area instead.
  PlaceBrowserWindow(browser(), width, height);
  return S_OK;
}

STDMETHODIMP ZTPCefHandler::Close() {
  if (browser()) CloseOnUiThread(true);
  return S_OK;
}

bool ZTPCefHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId, CefRefPtr<CefProcessMessage>) {
  return false;
}

void ZTPCefHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  HWND parent = nullptr;
  {
    base::AutoLock guard(lock_);
    browser_ = browser;
    parent = parent_window_;
  }
  if (parent == nullptr) return;
  RECT client{};
  GetClientRect(parent, &client);
  PlaceBrowserWindow(browser, client.right - client.left, client.bottom - client.top);
  LoadPendingUrl();
}

bool ZTPCefHandler::DoClose(CefRefPtr<CefBrowser>) {
  if (ZJSApiService* service = GetService()) service->SetClosingFlag(true);
  return true;
}

void ZTPCefHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  UnregisterClosedBrowser(browser);
  base::AutoLock guard(lock_);
  // CloseOnUiThread has normally emptied browser_ by now; this clears it when the browser was
  // closed in some other way.
  if (browser_ && browser && browser_->IsSame(browser)) browser_ = nullptr;
}

void ZTPCefHandler::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool, bool, bool) {
  if (ZJSBrowsersSession* session = ServiceBrowsersSession()) {
    session->AddBrowser(group_, browser);
  }
}

CefRefPtr<CefBrowser> ZTPCefHandler::browser() {
  base::AutoLock guard(lock_);
  return browser_;
}

void ZTPCefHandler::LoadPendingUrl() {
  CefRefPtr<CefFrame> frame;
  CefString url;
  {
    base::AutoLock guard(lock_);
    if (!browser_ || !url_pending_) return;
    // Cleared under the same lock as the test, so Navigate and OnAfterCreated, running on two
    // threads, cannot both load one URL.
    url_pending_ = false;
    frame = browser_->GetMainFrame();
    url = url_;
  }
  if (!frame) return;
  if (CefCurrentlyOn(TID_UI)) {
    frame->LoadURL(url);
  } else {
    CefPostTask(TID_UI, base::Bind(&LoadInFrame, frame, url));
  }
}

void ZTPCefHandler::CloseOnUiThread(bool force) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::Bind(&ZTPCefHandler::CloseOnUiThread, this, force));
    return;
  }
  CefRefPtr<CefBrowser> browser;
  {
    base::AutoLock guard(lock_);
    // Taken out of the field in one step: from here Resize and Navigate find no browser, and a
    // second posted close has nothing left to close.
    browser.swap(browser_);
  }
  CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  if (host) host->CloseBrowser(force);
}
