/*
 * Implements events as an atomic signal flag plus a list of sleeping waiters. Setting stores the
 * flag and then notifies the registered waiters; a notified thread still has to claim the signal
 * through TryAcquire. The handle functions look the object up and forward to it.
 */
#include "platform/win32/synchronization/events.h"

#include <algorithm>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/synchronization/event_object.h"

namespace win32_internal {

void EventObject::Set() {
  signalled_.store(1, std::memory_order_seq_cst);
  // Pairs with AddWaiter: a waiter either sees the signal or is seen here.
  if (waiterCount_.load(std::memory_order_seq_cst) == 0) return;
  std::lock_guard lock(waitersMutex_);
  // Every waiter is woken even for an auto-reset event; those that fail to acquire sleep again.
  // Holding the lock keeps each pointer valid, since RemoveWaiter needs the same lock before a
  // waiter can leave.
  for (Waiter* waiter : waiters_) waiter->Notify();
}

bool EventObject::TryAcquire() {
  if (manualReset_) return signalled_.load(std::memory_order_seq_cst) != 0;
  std::uint32_t expected = 1;
  // Only one thread can change 1 to 0, so one signal satisfies one wait.
  return signalled_.compare_exchange_strong(expected, 0, std::memory_order_seq_cst);
}

void EventObject::AddWaiter(Waiter& waiter) {
  std::lock_guard lock(waitersMutex_);
  waiters_.push_back(&waiter);
  waiterCount_.fetch_add(1, std::memory_order_seq_cst);
}

void EventObject::RemoveWaiter(Waiter& waiter) {
  std::lock_guard lock(waitersMutex_);
  // Removes one entry per call, which matches one AddWaiter when a wait lists the same event
  // twice.
  const auto it = std::find(waiters_.begin(), waiters_.end(), &waiter);
  if (it == waiters_.end()) return;
  waiters_.erase(it);
  waiterCount_.fetch_sub(1, std::memory_order_seq_cst);
}

}  // namespace win32_internal

using win32_internal::EventObject;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return win32_internal::InsertKernelObject(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
  const auto object = win32_internal::FindKernelObjectOf<EventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  const auto object = win32_internal::FindKernelObjectOf<EventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Reset();
  return TRUE;
}
