// Test windows whose procedure is a std::function given at creation. Messages
// without a handler answer (the handler returns std::nullopt) go to
// DefWindowProcW.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/win32/win32.h"

namespace test_window {

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// A static inside an inline function is shared by all files that include this header. The lock is
// needed because windows on different threads run Procedure at the same time.
inline std::mutex& HandlersMutex() {
  static std::mutex mutex;
  return mutex;
}

// Access it only with HandlersMutex held. Shared ownership lets a running handler outlive its map
// entry.
inline std::map<HWND, std::shared_ptr<Handler>>& Handlers() {
  static std::map<HWND, std::shared_ptr<Handler>> handlers;
  return handlers;
}

// The handler is copied under the lock and called after its release, because it may create or
// destroy windows and so re-enter Procedure, and std::mutex is not recursive. On WM_DESTROY the
// entry goes first, while the local copy keeps the handler alive for this last call. Messages that
// arrive before WM_CREATE find no entry.
inline LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Handler> handler;
  {
    std::lock_guard lock(HandlersMutex());
    if (message == WM_CREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (create->lpCreateParams != nullptr) {
        Handlers()[hwnd] = *static_cast<std::shared_ptr<Handler>*>(create->lpCreateParams);
      }
    }
    const auto it = Handlers().find(hwnd);
    if (it != Handlers().end()) handler = it->second;
    if (message == WM_DESTROY) Handlers().erase(hwnd);
  }
  if (handler && *handler) {
    if (const auto result = (*handler)(hwnd, message, wParam, lParam)) return *result;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

inline LPCWSTR ClassName() {
  // Registration runs once, on first use; if it fails, every call returns null.
  static const ATOM atom = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Procedure;
    windowClass.lpszClassName = u"TestWindow";
    return RegisterClassExW(&windowClass);
  }();
  return atom != 0 ? u"TestWindow" : nullptr;
}

struct Options {
  DWORD style = WS_POPUP;
  DWORD exStyle = 0;
  RECT rect{0, 0, 100, 100};
  HWND parent = nullptr;
  LPCWSTR caption = u"";
};

// The address of a local is passed on, which works because WM_CREATE is handled, and the pointer
// copied, before CreateWindowExW returns.
inline HWND Create(Handler handler = {}, const Options& options = {}) {
  auto shared = std::make_shared<Handler>(std::move(handler));
  return CreateWindowExW(options.exStyle, ClassName(), options.caption, options.style, options.rect.left,
                         options.rect.top, options.rect.right - options.rect.left,
                         options.rect.bottom - options.rect.top, options.parent, nullptr, nullptr, &shared);
}

}  // namespace test_window
