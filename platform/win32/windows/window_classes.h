// Internal: looking up registered window classes.
#pragma once

#include <memory>

#include "platform/win32/windows/window_table.h"

namespace win32_internal {

// By name, or by atom when `nameOrAtom` is MAKEINTATOM of one; null if none.
std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR nameOrAtom);

}  // namespace win32_internal
