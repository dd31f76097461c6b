/*
 * Gives each browser a native window and turns closing or destroying that window into the matching
 * lifecycle calls. A map used on the UI thread links window handles to browser ids; the browser
 * itself is looked up anew for each message. The entry is removed as soon as destruction starts,
 * whether from the engine or from Windows, so one window ends its browser once.
 */
#include "engine/internal/browser_window.h"

#include <map>
#include <mutex>

#include "engine/internal/browser_lifecycle.h"
#include "engine/internal/engine_core.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/window.h"

namespace engine {
namespace {

constexpr char16_t kWindowClass[] = u"CefBrowserWindow";

// Browser ids of the engine's windows (UI thread).
std::map<HWND, int>& WindowBrowsers() {
  static std::map<HWND, int> windows;
  return windows;
}

// Null when the window has no entry or no browser with that id is found. With |forget| the entry
// goes in either case.
CefRefPtr<BrowserImpl> TakeBrowserOfWindow(HWND window, bool forget) {
  auto& windows = WindowBrowsers();
  auto found = windows.find(window);
  if (found == windows.end()) return nullptr;
  const int id = found->second;
  if (forget) windows.erase(found);
  return FindBrowser(id);
}

LRESULT CALLBACK BrowserWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      if (CefRefPtr<BrowserImpl> browser = TakeBrowserOfWindow(window, false)) {
        CloseBrowserOnUi(browser, true);
        // Returning 0 keeps the message from DefWindowProcW, which would destroy the window at
        // once, even if the client wants to keep it open.
        return 0;
      }
      break;
    case WM_DESTROY:
      // Reached with an entry only when something else destroyed the window, such as the
      // destruction of its parent.
      if (CefRefPtr<BrowserImpl> browser = TakeBrowserOfWindow(window, true)) DestroyBrowser(browser, true);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClassOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = BrowserWindowProc;
    window_class.lpszClassName = kWindowClass;
    RegisterClassExW(&window_class);
  });
}

}  // namespace

HWND CreateBrowserWindow(const CefWindowInfo& window_info, int browser_id) {
  RegisterWindowClassOnce();
  HWND window = CreateWindowExW(window_info.ex_style, kWindowClass, window_info.window_name.c_str(), window_info.style,
                                window_info.x, window_info.y, window_info.width, window_info.height,
                                window_info.parent_window, window_info.menu, nullptr, nullptr);
  // Messages sent while CreateWindowExW runs find no entry yet and get the default handling.
  if (window) WindowBrowsers()[window] = browser_id;
  return window;
}

void DestroyBrowserWindow(HWND window) {
  // Erased first because DestroyWindow sends WM_DESTROY before it returns, and the window
  // procedure would otherwise start closing the browser a second time.
  WindowBrowsers().erase(window);
  DestroyWindow(window);
}

}  // namespace engine

void CefWindowInfo::SetAsChild(CefWindowHandle parent, RECT windowRect) {
  style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
  parent_window = parent;
  x = windowRect.left;
  y = windowRect.top;
  // A RECT's right and bottom edges lie just outside it, so the difference is the full size: left
  // 10 and right 810 give a width of 800.
  width = windowRect.right - windowRect.left;
  height = windowRect.bottom - windowRect.top;
}

void CefWindowInfo::SetAsPopup(CefWindowHandle parent, const CefString& windowName) {
  style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  // Without WS_CHILD this is the owner, not a container: the popup stays above it and is destroyed
  // with it.
  parent_window = parent;
  // CW_USEDEFAULT lets Windows choose position and size; it works only for overlapped windows,
  // which the style above makes this one.
  x = CW_USEDEFAULT;
  y = CW_USEDEFAULT;
  width = CW_USEDEFAULT;
  height = CW_USEDEFAULT;
  window_name = windowName;
}
