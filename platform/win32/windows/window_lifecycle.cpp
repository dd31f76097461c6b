// Creating and destroying windows, and the default window procedure.
#include <algorithm>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/messages/message_delivery.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/threads.h"
#include "platform/win32/windows/window.h"
#include "platform/win32/windows/window_classes.h"
#include "platform/win32/windows/window_table.h"

using namespace win32_internal;

namespace {

// Drops the windows of a thread when it ends, as the original platform does;
// their procedures get no message, since the thread is gone.
struct ThreadWindows {
  // Set when the object is made, on the thread whose windows it will drop.
  DWORD threadId = GetCurrentThreadId();
  ~ThreadWindows() {
    const auto lock = LockWindows();
    const DWORD self = threadId;
    // The selection is a separate list of handles, so records can be erased while the loop runs
    // over it.
    for (HWND hwnd : SelectWindowsLocked([self](const WindowRecord& r) { return r.threadId == self; })) {
      RemoveWindowLocked(hwnd);
    }
    // Windows of other threads lose their link to the dropped ones.
    for (HWND hwnd : SelectWindowsLocked([](const WindowRecord&) { return true; })) {
      // Not null: the lock has been held since the handles were selected, so none of them can have
      // gone.
      WindowRecord* record = FindWindowLocked(hwnd);
      if (record->parent != nullptr && FindWindowLocked(record->parent) == nullptr) record->parent = nullptr;
      if (record->owner != nullptr && FindWindowLocked(record->owner) == nullptr) record->owner = nullptr;
    }
  }
};

void WatchThreadWindows() {
  // Made after the thread's queue, so it ends before the queue does.
  thread_local ThreadWindows watch;
}

// Climbs the parent links of child windows and returns the first window that is not a child. A
// handle without a record is returned as it is.
HWND TopLevelOfLocked(HWND hwnd) {
  for (;;) {
    const WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr || (record->style & WS_CHILD) == 0 || record->parent == nullptr) return hwnd;
    hwnd = record->parent;
  }
}

RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  // CW_USEDEFAULT as x makes y irrelevant: it becomes 0 too.
  if (x == CW_USEDEFAULT) x = y = 0;
  // The width alone decides, and a given height is then ignored: CW_USEDEFAULT with height 300
  // gives an overlapped window 1024 x 768. With a real width, CW_USEDEFAULT as height is merely a
  // negative number and ends up as 0 below.
  if (width == CW_USEDEFAULT) {
    const bool overlapped = (style & (WS_CHILD | WS_POPUP)) == 0;
    width = overlapped ? kDefaultWindowWidth : 0;
    height = overlapped ? kDefaultWindowHeight : 0;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
  return RECT{x, y, x + width, y + height};
}

// Destroys `hwnd` on the thread that owns it.
void DestroyOnOwningThread(HWND hwnd) {
  // A snapshot taken under a lock that is released again before DestroyWindow takes it. No target
  // means the window has already gone, which leaves nothing to do.
  const auto target = FindWindowTarget(hwnd);
  if (!target) return;
  if (target->threadId == GetCurrentThreadId()) {
    DestroyWindow(hwnd);
  } else {
    SendToOtherThread(*target->queue, SentMessage::Kind::kDestroyWindow, hwnd, WM_NULL, 0, 0);
  }
}

// `link` picks the relation to follow, parent or owner. Windows already being destroyed are left
// out, so a destruction in progress is not started a second time.
std::vector<HWND> LinkedWindowsLocked(HWND hwnd, HWND WindowRecord::*link) {
  return SelectWindowsLocked([hwnd, link](const WindowRecord& r) { return r.*link == hwnd && !r.destroying; });
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  const auto windowClass = FindWindowClass(className);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto record = std::make_shared<WindowRecord>();
  record->windowClass = windowClass;
  record->threadId = GetCurrentThreadId();
  record->queue = CurrentThreadQueuePtr();
  record->menu = menu;
  record->instance = instance;
  record->style = style;
  record->exStyle = exStyle;
  record->rect = InitialRect(style, x, y, width, height);
  record->caption = windowName != nullptr ? windowName : u"";
  // Has to follow the CurrentThreadQueuePtr call above: thread-local objects end in the reverse
  // order of their making, and the windows must be dropped while the queue still exists.
  WatchThreadWindows();

  HWND hwnd = nullptr;
  {
    // One lock covers the checks and the insertion, so the parent cannot be destroyed between
    // being found and being linked. The early returns leave no trace in the table.
    const auto lock = LockWindows();
    if ((style & WS_CHILD) != 0 && parent == nullptr) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    if (parent != nullptr && FindWindowLocked(parent) == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if ((style & WS_CHILD) != 0) {
      record->parent = parent;
    } else if (parent != nullptr) {
      // An owner is a top-level window: given a child control as `parent`, the new window is owned
      // by the window at the top of that control's parent chain.
      record->owner = TopLevelOfLocked(parent);
    }
    hwnd = InsertWindowLocked(std::move(record));
  }

  // Carries the caller's arguments unchanged, so the procedure sees CW_USEDEFAULT and not the size
  // worked out for the record. It lives on this stack frame and must not be kept after WM_CREATE.
  CREATESTRUCTW create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  // The lock is released by now and the record is in the table, so the procedure can already use
  // `hwnd` with the other window functions.
  if (windowClass->procedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

// Works in locked stretches, with the lock released whenever a procedure runs or another window is
// destroyed, because both may come back into these functions. Nothing read from the record under
// one lock is relied on under the next, so it is looked up again each time.
BOOL DestroyWindow(HWND hwnd) {
  std::vector<HWND> owned;
  WNDPROC procedure = nullptr;
  {
    const auto lock = LockWindows();
    WindowRecord* record = FindWindowLocked(hwnd);
    if (record == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (record->threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A repeated call, for example from the WM_DESTROY handler, succeeds at once without sending
    // the message again.
    if (record->destroying) return TRUE;
    record->destroying = true;
    // Copied while the lock is held, since the record may not be touched once it is released.
    procedure = record->windowClass->procedure;
    owned = LinkedWindowsLocked(hwnd, &WindowRecord::owner);
  }
  for (HWND window : owned) DestroyOnOwningThread(window);
  {
    const auto lock = LockWindows();
    if (WindowRecord* record = FindWindowLocked(hwnd)) record->style &= ~WS_VISIBLE;
  }
  // Children are still in place at this point, so the procedure can read their state one last
  // time.
  procedure(hwnd, WM_DESTROY, 0, 0);

  std::vector<HWND> children;
  {
    const auto lock = LockWindows();
    // Collected after WM_DESTROY, so children the procedure has just created are included and
    // those it has destroyed are not.
    children = LinkedWindowsLocked(hwnd, &WindowRecord::parent);
  }
  for (HWND child : children) DestroyOnOwningThread(child);

  const auto lock = LockWindows();
  // Removal and unlinking share one lock, so no other thread can see a parent or owner link to a
  // handle that is gone.
  RemoveWindowLocked(hwnd);
  // Whatever is still linked (a window whose thread could not take part)
  // loses the link.
  for (HWND window :
       SelectWindowsLocked([hwnd](const WindowRecord& r) { return r.parent == hwnd || r.owner == hwnd; })) {
    WindowRecord* record = FindWindowLocked(window);
    if (record->parent == hwnd) record->parent = nullptr;
    if (record->owner == hwnd) record->owner = nullptr;
  }
  return TRUE;
}

// To be called on the owning thread; elsewhere DestroyWindow refuses, and its result is dropped
// here.
void win32_internal::DestroyRequestedWindow(HWND hwnd) { DestroyWindow(hwnd); }

BOOL IsWindow(HWND hwnd) {
  const auto lock = LockWindows();
  return FindWindowLocked(hwnd) != nullptr ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETICON: {
      const auto lock = LockWindows();
      WindowRecord* record = FindWindowLocked(hwnd);
      // ICON_SMALL2 can be asked for but not set, so it returns 0 and changes nothing.
      if (record == nullptr || (wParam != ICON_SMALL && wParam != ICON_BIG)) return 0;
      HICON& slot = wParam == ICON_SMALL ? record->smallIcon : record->bigIcon;
      const HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: {
      const auto lock = LockWindows();
      const WindowRecord* record = FindWindowLocked(hwnd);
      if (record == nullptr) return 0;
      HICON icon = nullptr;
      if (wParam == ICON_SMALL) icon = record->smallIcon;
      if (wParam == ICON_BIG) icon = record->bigIcon;
      if (wParam == ICON_SMALL2) icon = record->smallIcon != nullptr ? record->smallIcon : record->bigIcon;
      return reinterpret_cast<LRESULT>(icon);
    }
    default:
      // For WM_CREATE this lets the creation go ahead, since only -1 cancels it.
      return 0;
  }
}
