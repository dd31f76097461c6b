/*
 * Maps window handles to their records behind one mutex. Callers take the lock with LockWindows
 * and keep it while they use the *Locked functions and the records these return. FindWindowTarget
 * is the exception: it locks by itself and returns copies, for delivering messages after the lock
 * is released.
 */
#include "platform/win32/windows/window_table.h"

#include <unordered_map>

#include "platform/win32/kernel/handle_table.h"

namespace win32_internal {

namespace {

struct WindowTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows;
};

WindowTable& Table() {
  // Never destroyed: threads may end while the process exits.
  static auto* table = new WindowTable;
  return *table;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

}  // namespace

std::unique_lock<std::mutex> LockWindows() { return std::unique_lock(Table().mutex); }

HWND InsertWindowLocked(std::shared_ptr<WindowRecord> record) {
  const std::uintptr_t value = NextHandleValue();
  Table().windows.emplace(value, std::move(record));
  return reinterpret_cast<HWND>(value);
}

// The pointer is good only while the lock is held; afterwards another thread may remove the
// record.
WindowRecord* FindWindowLocked(HWND hwnd) {
  const auto it = Table().windows.find(Key(hwnd));
  return it == Table().windows.end() ? nullptr : it->second.get();
}

void RemoveWindowLocked(HWND hwnd) { Table().windows.erase(Key(hwnd)); }

// Handles come in no particular order. `pred` runs under the lock and must not take it.
std::vector<HWND> SelectWindowsLocked(const std::function<bool(const WindowRecord&)>& pred) {
  std::vector<HWND> selected;
  for (const auto& [value, record] : Table().windows) {
    if (pred(*record)) selected.push_back(reinterpret_cast<HWND>(value));
  }
  return selected;
}

// Adds up positions along the parent chain: 5, 5 in a child at 10, 20 of a window at 100, 100
// gives 115, 125.
POINT ScreenOriginLocked(const WindowRecord& record) {
  POINT origin{record.rect.left, record.rect.top};
  if ((record.style & WS_CHILD) == 0 || record.parent == nullptr) return origin;
  if (const WindowRecord* parent = FindWindowLocked(record.parent)) {
    const POINT parentOrigin = ScreenOriginLocked(*parent);
    origin.x += parentOrigin.x;
    origin.y += parentOrigin.y;
  }
  return origin;
}

std::optional<WindowTarget> FindWindowTarget(HWND hwnd) {
  const auto lock = LockWindows();
  const WindowRecord* record = FindWindowLocked(hwnd);
  if (record == nullptr) return std::nullopt;
  // Sharing the queue keeps it alive for the caller even if the window goes meanwhile.
  return WindowTarget{record->threadId, record->queue, record->windowClass->procedure};
}

}  // namespace win32_internal
