// Internal: objects named by a HANDLE (events, file mappings) and the
// process's handle table for them.
#pragma once

#include <memory>

#include "platform/win32/types.h"

namespace win32_internal {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object);

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);

// The object of `handle` if it is a T; null for an unknown handle or another
// kind of object.
template <class T>
std::shared_ptr<T> FindKernelObjectOf(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindKernelObject(handle));
}

std::shared_ptr<KernelObject> RemoveKernelObject(HANDLE handle);

}  // namespace win32_internal
