// A window of the host thread whose procedure runs the test's code for every
// message from WM_USER on; one exists at a time.
#pragma once

#include <functional>
#include <vector>

#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/window.h"

namespace bridge_test {

class HostWindow {
 public:
  using Procedure = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

  HostWindow();
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND handle() const { return handle_; }
  void set_procedure(Procedure procedure) { procedure_ = std::move(procedure); }
  const std::vector<UINT>& delivered() const { return delivered_; }

  // From another thread: sends |message| and returns once the host thread
  // has delivered it.
  void SendFromAnotherThread(UINT message);

 private:
  static HostWindow*& Current();
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
  Procedure procedure_;
  std::vector<UINT> delivered_;
};

}  // namespace bridge_test
