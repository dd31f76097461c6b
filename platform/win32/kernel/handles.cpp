/*
 * Owns the process-wide table that turns HANDLE values into shared kernel objects, and the counter
 * that issues those values. Closing a handle drops only the table's reference, so an object in use
 * elsewhere lives on.
 */
#include "platform/win32/kernel/handles.h"

#include <atomic>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/kernel/handle_table.h"
#include "platform/win32/kernel/kernel_object.h"

namespace win32_internal {

std::uintptr_t NextHandleValue() {
  // Gives 0x1000, 0x1004 and so on. Relaxed order is enough because only the uniqueness of the
  // values matters.
  static std::atomic<std::uintptr_t> next{0x1000};
  return next.fetch_add(4, std::memory_order_relaxed);
}

namespace {
HandleTable<KernelObject>& KernelObjects() {
  // Never destroyed: handles may still be closed while the process exits.
  static auto* table = new HandleTable<KernelObject>;
  return *table;
}
}  // namespace

HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object) {
  return reinterpret_cast<HANDLE>(KernelObjects().Insert(std::move(object)));
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
  return KernelObjects().Find(reinterpret_cast<std::uintptr_t>(handle));
}

std::shared_ptr<KernelObject> RemoveKernelObject(HANDLE handle) {
  return KernelObjects().Remove(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace win32_internal

BOOL CloseHandle(HANDLE handle) {
  // The removed reference is dropped after the table's lock is released, so an object's destructor
  // can take other locks.
  if (!win32_internal::RemoveKernelObject(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
