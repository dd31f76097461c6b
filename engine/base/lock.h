// base::Lock and its scoped holders. A Lock is a critical section that a
// waiting thread spins on 2000 times before it sleeps; it may be taken again
// by the thread that holds it (each Acquire needs its Release).
#pragma once

#include "platform/win32/synchronization/critical_section.h"

namespace base {

class Lock {
 public:
  static constexpr DWORD kSpinCount = 2000;

  Lock() { InitializeCriticalSectionAndSpinCount(&section_, kSpinCount); }
  ~Lock() { DeleteCriticalSection(&section_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void Acquire() { EnterCriticalSection(&section_); }
  void Release() { LeaveCriticalSection(&section_); }
  // Takes the lock when it is free or already held by this thread; true when taken.
  bool Try() { return TryEnterCriticalSection(&section_) != FALSE; }

 private:
  CRITICAL_SECTION section_;
};

// Holds a Lock for its scope.
class AutoLock {
 public:
  explicit AutoLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  ~AutoLock() { lock_.Release(); }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;

 private:
  Lock& lock_;
};

// Releases a held Lock for its scope and takes it again at the end.
class AutoUnlock {
 public:
  explicit AutoUnlock(Lock& lock) : lock_(lock) { lock_.Release(); }
  ~AutoUnlock() { lock_.Acquire(); }
  AutoUnlock(const AutoUnlock&) = delete;
  AutoUnlock& operator=(const AutoUnlock&) = delete;

 private:
  Lock& lock_;
};

}  // namespace base
