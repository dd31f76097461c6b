/*
 * Creates an invisible window whose procedure records each message from WM_USER up and passes it
 * to an optional callback. The window class is registered once per process. The static procedure
 * finds its object through Current(), so one HostWindow should exist at a time.
 */
#include "tests/support/host_window.h"

#include <thread>

namespace bridge_test {

HostWindow::HostWindow() {
  static const ATOM window_class = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = &HostWindow::WindowProcedure;
    description.lpszClassName = u"BridgeTestHostWindow";
    return RegisterClassExW(&description);
  }();
  handle_ =
      CreateWindowExW(0, MAKEINTATOM(window_class), u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  Current() = this;
}

HostWindow::~HostWindow() {
  Current() = nullptr;
  DestroyWindow(handle_);
}

void HostWindow::SendFromAnotherThread(UINT message) {
  std::thread sender([&] { SendMessageW(handle_, message, 0, 0); });
  sender.join();
}

HostWindow*& HostWindow::Current() {
  static HostWindow* current = nullptr;
  return current;
}

LRESULT CALLBACK HostWindow::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HostWindow* window = Current();
  // Messages sent during creation arrive before Current() is set, so they take the default path
  // below.
  if (window && window->handle_ == hwnd && message >= WM_USER) {
    window->delivered_.push_back(message);
    if (window->procedure_) window->procedure_(message, wParam, lParam);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace bridge_test
