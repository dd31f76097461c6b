/*
 * Returns the kernel's ids, keeping the thread id per thread after its first lookup.
 */
#include "platform/win32/synchronization/threads.h"

#include <unistd.h>

DWORD GetCurrentThreadId() {
  thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
