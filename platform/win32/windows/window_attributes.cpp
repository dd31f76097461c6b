// Reading and changing the state of window records.
#include <algorithm>
#include <string>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/synchronization/threads.h"
#include "platform/win32/windows/window.h"
#include "platform/win32/windows/window_table.h"

using namespace win32_internal;

namespace {

// Runs `use` on the record of `hwnd` with the lock held; `failed` when there
// is no such window (ERROR_INVALID_WINDOW_HANDLE).
template <class Result, class Use>
Result WithWindow(HWND hwnd, Result failed, Use use) {
  // The lock stays held until `use` returns, and std::mutex cannot be taken twice by one thread.
  // So `use` may call the *Locked functions but not IsWindow, DestroyWindow or anything else that
  // calls LockWindows.
  const auto lock = LockWindows();
  WindowRecord* record = FindWindowLocked(hwnd);
  if (record == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return failed;
  }
  return use(*record);
}

// HWND_TOP is the null handle, so a null `insertAfter` counts as one of the special values and
// needs no window behind it.
bool IsSpecialInsertAfter(HWND insertAfter) {
  return insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
         insertAfter == HWND_NOTOPMOST;
}

void SetVisible(WindowRecord& record, bool visible) {
  if (visible) {
    record.style |= WS_VISIBLE;
  } else {
    record.style &= ~WS_VISIBLE;
  }
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithWindow(hwnd, FALSE, [rect](const WindowRecord& record) {
    // A child's own rect holds its place inside its parent, so the corner comes from adding up the
    // parents while the size comes from the record. A 100 x 50 child at 10, 20 in a top-level
    // window at 200, 100 gives 210, 120, 310, 170.
    const POINT origin = ScreenOriginLocked(record);
    *rect = RECT{origin.x, origin.y, origin.x + (record.rect.right - record.rect.left),
                 origin.y + (record.rect.bottom - record.rect.top)};
    return TRUE;
  });
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithWindow(hwnd, FALSE, [rect](const WindowRecord& record) {
    *rect = RECT{0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
    return TRUE;
  });
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  // IsWindow takes the window lock itself, so this check has to come before WithWindow; inside the
  // lambda it would lock the same mutex again.
  if ((flags & SWP_NOZORDER) == 0 && !IsSpecialInsertAfter(insertAfter) && !IsWindow(insertAfter)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return WithWindow(hwnd, FALSE, [&](WindowRecord& record) {
    RECT& rect = record.rect;
    // The new RECT is built in full from the old edges before it is assigned, which keeps the
    // size: 10, 10, 110, 60 moved to 30, 40 becomes 30, 40, 130, 90. For a child, x and y count
    // from the parent's corner.
    if ((flags & SWP_NOMOVE) == 0) {
      rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
    }
    // Sizing comes after the move because it measures from the left and top edges that the move
    // may just have changed.
    if ((flags & SWP_NOSIZE) == 0) {
      rect.right = rect.left + std::max(width, 0);
      rect.bottom = rect.top + std::max(height, 0);
    }
    if ((flags & SWP_SHOWWINDOW) != 0) SetVisible(record, true);
    // Applied last, so hiding wins when both visibility flags are given.
    if ((flags & SWP_HIDEWINDOW) != 0) SetVisible(record, false);
    return TRUE;
  });
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // SWP_NOZORDER makes SetWindowPos skip its check of the null `insertAfter`.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ShowWindow(HWND hwnd, int command) {
  return WithWindow(hwnd, FALSE, [command](WindowRecord& record) {
    // Read before the style changes, since the result describes the earlier state. FALSE also
    // stands for an unknown handle, which differs only in setting the last error.
    const BOOL wasVisible = (record.style & WS_VISIBLE) != 0 ? TRUE : FALSE;
    SetVisible(record, command != SW_HIDE);
    return wasVisible;
  });
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  return WithWindow(hwnd, FALSE, [enable](WindowRecord& record) {
    const BOOL wasDisabled = (record.style & WS_DISABLED) != 0 ? TRUE : FALSE;
    if (enable) {
      record.style &= ~WS_DISABLED;
    } else {
      record.style |= WS_DISABLED;
    }
    return wasDisabled;
  });
}

BOOL IsWindowEnabled(HWND hwnd) {
  return WithWindow(hwnd, FALSE,
                    [](const WindowRecord& record) { return (record.style & WS_DISABLED) == 0 ? TRUE : FALSE; });
}

BOOL IsWindowVisible(HWND hwnd) {
  return WithWindow(hwnd, FALSE, [](const WindowRecord& record) {
    // Climbs from the window through its parents and stops at the first one without WS_VISIBLE. A
    // visible child in a hidden parent therefore gives FALSE although its own style has the bit.
    // Owners are not looked at, and a parent handle with no record ends the climb as the top
    // would.
    for (const WindowRecord* window = &record; window != nullptr;) {
      if ((window->style & WS_VISIBLE) == 0) return FALSE;
      const bool child = (window->style & WS_CHILD) != 0 && window->parent != nullptr;
      window = child ? FindWindowLocked(window->parent) : nullptr;
    }
    return TRUE;
  });
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
  // Must come before the subtraction below: with maxCount 0, maxCount - 1 is -1, which turns into
  // a huge size_t and would lift the limit on the copy.
  if (text == nullptr || maxCount <= 0) return 0;
  return WithWindow(hwnd, 0, [text, maxCount](const WindowRecord& record) {
    // One place is kept for the terminating zero. An 8 character caption with maxCount 5 copies 4
    // characters, puts the zero at text[4] and returns 4.
    const std::size_t count = std::min(record.caption.size(), static_cast<std::size_t>(maxCount - 1));
    std::copy_n(record.caption.data(), count, text);
    text[count] = u'\0';
    return static_cast<int>(count);
  });
}

int GetWindowTextLengthW(HWND hwnd) {
  return WithWindow(hwnd, 0, [](const WindowRecord& record) { return static_cast<int>(record.caption.size()); });
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return WithWindow(hwnd, FALSE, [text](WindowRecord& record) {
    // The caption is a string of its own, so `text` need not outlive the call. Null empties the
    // caption.
    record.caption = text != nullptr ? text : u"";
    return TRUE;
  });
}

HWND GetParent(HWND hwnd) {
  return WithWindow(hwnd, static_cast<HWND>(nullptr), [](const WindowRecord& record) {
    // WS_CHILD is tested first, so it decides when both bits are set. An overlapped window gives
    // null even if it has an owner; GetWindow with GW_OWNER reports that one.
    if ((record.style & WS_CHILD) != 0) return record.parent;
    if ((record.style & WS_POPUP) != 0) return record.owner;
    return static_cast<HWND>(nullptr);
  });
}

HWND GetWindow(HWND hwnd, UINT command) {
  if (command != GW_OWNER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Null means either no owner or an unknown handle; only the second sets the last error.
  return WithWindow(hwnd, static_cast<HWND>(nullptr), [](const WindowRecord& record) { return record.owner; });
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  return WithWindow(hwnd, DWORD{0}, [processId](const WindowRecord& record) {
    // The table holds windows of this process alone, so its own id is the answer. For an unknown
    // handle `processId` is left unwritten.
    if (processId != nullptr) *processId = GetCurrentProcessId();
    return record.threadId;
  });
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  if (index != GWL_STYLE && index != GWL_EXSTYLE) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return WithWindow(hwnd, LONG_PTR{0}, [index](const WindowRecord& record) {
    // Going through the signed LONG extends the top bit: with a 32-bit LONG and a 64-bit LONG_PTR,
    // a style of 0x80000000 comes back as 0xFFFFFFFF80000000. GetWindowLongW can then narrow the
    // value without losing anything.
    return static_cast<LONG_PTR>(static_cast<LONG>(index == GWL_STYLE ? record.style : record.exStyle));
  });
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
