// Waiting on event handles.
#pragma once

#include <algorithm>
#include <chrono>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/types.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x80;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
// WAIT_TIMEOUT (258) is in errors.h, where it doubles as an error code.

// WAIT_OBJECT_0 when the event is (or becomes) signalled, WAIT_TIMEOUT after
// `milliseconds` (INFINITE: never), WAIT_FAILED with ERROR_INVALID_HANDLE for
// a handle that is not an open event. Only events are waitable here.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits for any of `count` events: WAIT_OBJECT_0 + the lowest index among
// those signalled. Waiting for all (`waitAll` TRUE) is not supported:
// WAIT_FAILED with ERROR_NOT_SUPPORTED. A count of 0 or above
// MAXIMUM_WAIT_OBJECTS fails with ERROR_INVALID_PARAMETER.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// The time a wait may take until |deadline|, in milliseconds rounded up: 0
// once it has passed, never INFINITE.
inline DWORD MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
}
