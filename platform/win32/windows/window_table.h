// Internal: the records behind window handles. One lock guards the table and
// the state of every record, so that relations (parent, owner) and positions
// read consistently; window procedures are always called without it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/messages/message_queue.h"
#include "platform/win32/messages/window_target.h"
#include "platform/win32/windows/window.h"

namespace win32_internal {

struct WindowClass {
  std::u16string name;
  ATOM atom;
  WNDPROC procedure;
  UINT style;
  HINSTANCE instance;
};

struct WindowRecord {
  // Fixed at creation.
  std::shared_ptr<const WindowClass> windowClass;
  DWORD threadId = 0;
  std::shared_ptr<MessageQueue> queue;
  HMENU menu = nullptr;
  HINSTANCE instance = nullptr;
  // Guarded by the table's lock.
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // relative to the parent for a child, else screen coordinates
  std::u16string caption;
  HWND parent = nullptr;
  HWND owner = nullptr;
  HICON smallIcon = nullptr;
  HICON bigIcon = nullptr;
  bool destroying = false;
};

std::unique_lock<std::mutex> LockWindows();

// With the lock held.
HWND InsertWindowLocked(std::shared_ptr<WindowRecord> record);
WindowRecord* FindWindowLocked(HWND hwnd);
void RemoveWindowLocked(HWND hwnd);
// Windows whose record satisfies `pred`.
std::vector<HWND> SelectWindowsLocked(const std::function<bool(const WindowRecord&)>& pred);
// Screen position of the window's top left corner.
POINT ScreenOriginLocked(const WindowRecord& record);

}  // namespace win32_internal
