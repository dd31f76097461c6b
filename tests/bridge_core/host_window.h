// For tests of the runtime: a window of the host thread whose procedure runs
// the test's code for the messages from WM_USER on.
#pragma once

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace bridge_test {

// A window of the host thread whose procedure runs the test's code.
class HostWindow {
 public:
  using Procedure = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

  HostWindow() {
    static const ATOM window_class = [] {
      WNDCLASSEXW description{};
      description.cbSize = sizeof(description);
      description.lpfnWndProc = &HostWindow::WindowProcedure;
      description.lpszClassName = u"BridgeTestHostWindow";
      return RegisterClassExW(&description);
    }();
    handle_ = CreateWindowExW(0, MAKEINTATOM(window_class), u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr);
    Current() = this;
  }
  ~HostWindow() {
    Current() = nullptr;
    DestroyWindow(handle_);
  }

  HWND handle() const { return handle_; }
  void set_procedure(Procedure procedure) { procedure_ = std::move(procedure); }
  const std::vector<UINT>& delivered() const { return delivered_; }

  // From another thread: sends |message| and returns once the host thread
  // has delivered it.
  void SendFromAnotherThread(UINT message) {
    std::thread sender([&] { SendMessageW(handle_, message, 0, 0); });
    sender.join();
  }

 private:
  static HostWindow*& Current() {
    static HostWindow* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HostWindow* window = Current();
    if (window && window->handle_ == hwnd && message >= WM_USER) {
      window->delivered_.push_back(message);
      if (window->procedure_) window->procedure_(message, wParam, lParam);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND handle_ = nullptr;
  Procedure procedure_;
  std::vector<UINT> delivered_;
};

}  // namespace bridge_test
