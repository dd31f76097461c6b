// ZCriticalSectionLock: the lock of the browser registries, a Win32 critical
// section initialised with a spin count of 2000 (a waiting thread spins that
// many times before it sleeps). Like every critical section it may be taken
// again by the thread that holds it; each Acquire needs its Release.
//
// The engine's base::Lock is a plain mutex, so the registries use this type
// instead.
#pragma once

#include "platform/win32/critical_section.h"

class ZCriticalSectionLock {
 public:
  static constexpr DWORD kSpinCount = 2000;

  ZCriticalSectionLock() { InitializeCriticalSectionAndSpinCount(&section_, kSpinCount); }
  ~ZCriticalSectionLock() { DeleteCriticalSection(&section_); }
  ZCriticalSectionLock(const ZCriticalSectionLock&) = delete;
  ZCriticalSectionLock& operator=(const ZCriticalSectionLock&) = delete;

  void Acquire() { EnterCriticalSection(&section_); }
  void Release() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

// Holds a ZCriticalSectionLock for its scope.
class ZCriticalSectionAutoLock {
 public:
  explicit ZCriticalSectionAutoLock(ZCriticalSectionLock& lock) : lock_(lock) { lock_.Acquire(); }
  ~ZCriticalSectionAutoLock() { lock_.Release(); }
  ZCriticalSectionAutoLock(const ZCriticalSectionAutoLock&) = delete;
  ZCriticalSectionAutoLock& operator=(const ZCriticalSectionAutoLock&) = delete;

 private:
  ZCriticalSectionLock& lock_;
};
