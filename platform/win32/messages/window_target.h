// Internal: what the message functions need of the window records, which sit
// above them (windows/ defines these): where a window's messages go, and
// destroying a window whose destruction another thread asked for.
#pragma once

#include <memory>
#include <optional>

#include "platform/win32/messages/message_queue.h"
#include "platform/win32/messages/messages.h"

namespace win32_internal {

// Where messages for a window go.
struct WindowTarget {
  DWORD threadId;
  std::shared_ptr<MessageQueue> queue;
  WNDPROC procedure;
};

// Takes the window records' lock. None when `hwnd` names no window.
std::optional<WindowTarget> FindWindowTarget(HWND hwnd);

// The owning thread destroys `hwnd`, as another thread asked.
void DestroyRequestedWindow(HWND hwnd);

}  // namespace win32_internal
