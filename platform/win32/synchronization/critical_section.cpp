/*
 * Implements recursive locks on a three-state futex word. Entering first compares the recorded
 * owner with the caller, so a nested entry only raises the count; otherwise the word is taken by
 * compare-and-swap, after spinning, or after sleeping on it. Leaving goes the other way: count,
 * owner, word, then a wake if the word says there may be sleepers.
 */
#include "platform/win32/synchronization/critical_section.h"

#include <atomic>

#include "platform/win32/synchronization/threads.h"
#include "platform/win32/synchronization/waiter.h"

namespace {

using win32_internal::Deadline;

constexpr DWORD kFree = 0;
constexpr DWORD kTaken = 1;
constexpr DWORD kContended = 2;

// The lock word and the owner are read by other threads while they change.
std::atomic_ref<DWORD> LockWord(LPCRITICAL_SECTION section) { return std::atomic_ref<DWORD>(section->lockWord); }

std::atomic_ref<DWORD> Owner(LPCRITICAL_SECTION section) { return std::atomic_ref<DWORD>(section->owningThread); }

bool TryTake(std::atomic_ref<DWORD> word) {
  DWORD expected = kFree;
  return word.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed);
}

void Take(LPCRITICAL_SECTION section) {
  const std::atomic_ref<DWORD> word = LockWord(section);
  if (TryTake(word)) return;
  for (DWORD i = 0; i < section->spinCount; ++i) {
    win32_internal::SpinPause();
    // The plain load comes first so that spinning threads share the cache line and try to write it
    // only when the word looks free.
    if (word.load(std::memory_order_relaxed) == kFree && TryTake(word)) return;
  }
  // Even the winner leaves the word at 2, because it cannot know whether others still sleep.
  // Example: A holds it (1), B swaps in 2 and sleeps; A leaves, reads back 2 and wakes B, whose
  // swap returns 0. At worst a later leave makes one needless wake.
  while (word.exchange(kContended, std::memory_order_acquire) != kFree) {
    win32_internal::FutexWait(&section->lockWord, kContended, Deadline::After(0xFFFFFFFFu));
  }
}

void BecomeOwner(LPCRITICAL_SECTION section, DWORD self) {
  Owner(section).store(self, std::memory_order_relaxed);
  section->recursionCount = 1;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) { InitializeCriticalSectionAndSpinCount(section, 0); }

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  section->lockWord = 0;
  section->recursionCount = 0;
  section->owningThread = 0;
  section->spinCount = spinCount;
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  const DWORD self = GetCurrentThreadId();
  // A relaxed load is enough: only the calling thread stores its own id here, so a stale value can
  // never equal it.
  if (Owner(section).load(std::memory_order_relaxed) == self) {
    ++section->recursionCount;
    return;
  }
  Take(section);
  BecomeOwner(section, self);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  const DWORD self = GetCurrentThreadId();
  if (Owner(section).load(std::memory_order_relaxed) == self) {
    ++section->recursionCount;
    return TRUE;
  }
  if (!TryTake(LockWord(section))) return FALSE;
  BecomeOwner(section, self);
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (Owner(section).load(std::memory_order_relaxed) != GetCurrentThreadId()) return;
  if (--section->recursionCount > 0) return;
  // Must precede the release of the word: afterwards this store could erase the id of the next
  // owner.
  Owner(section).store(0, std::memory_order_relaxed);
  if (LockWord(section).exchange(kFree, std::memory_order_release) == kContended) {
    win32_internal::FutexWake(&section->lockWord, 1);
  }
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) { InitializeCriticalSectionAndSpinCount(section, 0); }
