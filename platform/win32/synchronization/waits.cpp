/*
 * Runs each wait through one loop: try at once, spin briefly, then register with every source and
 * sleep until notified or timed out. Being notified is only a hint; what ends a wait successfully
 * is a poll that acquires an event or finds the condition holding.
 */
#include "platform/win32/synchronization/waits.h"

#include <optional>

#include "platform/win32/kernel/kernel_object.h"
#include "platform/win32/synchronization/wait_core.h"

namespace win32_internal {

DWORD WaitForEventsOrCondition(std::span<const std::shared_ptr<EventObject>> events, WaitCondition* condition,
                               DWORD milliseconds) {
  const DWORD conditionResult = static_cast<DWORD>(events.size());
  // Stops at the first success, so later events keep their signal. Example: with events 0 and 2
  // signalled, the result is 0 and event 2 is left untouched.
  const auto poll = [&]() -> std::optional<DWORD> {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i]->TryAcquire()) return static_cast<DWORD>(i);
    }
    if (condition != nullptr && condition->Holds()) return conditionResult;
    return std::nullopt;
  };
  // Only looks and consumes nothing, so another thread may still take the signal before the poll
  // that follows.
  const auto looksReady = [&] {
    for (const auto& event : events) {
      if (event->LooksSignalled()) return true;
    }
    return condition != nullptr && condition->Holds();
  };

  if (const auto result = poll()) return *result;
  if (milliseconds == 0) return WAIT_TIMEOUT;
  const Deadline deadline = Deadline::After(milliseconds);
  if (SpinUntil(looksReady)) {
    if (const auto result = poll()) return *result;
  }

  Waiter& waiter = CurrentThreadWaiter();
  for (;;) {
    // The order matters: arming after registering could wipe out a notification, and polling
    // before registering could miss a signal set in between.
    waiter.Arm();
    for (const auto& event : events) event->AddWaiter(waiter);
    if (condition != nullptr) condition->Register(waiter);
    std::optional<DWORD> result = poll();
    if (!result) {
      waiter.Sleep(deadline);
      // Polls even after a timeout, so a signal that arrives right at the deadline still counts.
      result = poll();
    }
    for (const auto& event : events) event->RemoveWaiter(waiter);
    if (condition != nullptr) condition->Unregister();
    if (result) return *result;
    // Without a result, another thread may have taken the signal; go round again while time
    // remains.
    if (deadline.HasPassed()) return WAIT_TIMEOUT;
  }
}

bool ResolveEvents(DWORD count, const HANDLE* handles, std::shared_ptr<EventObject>* out) {
  for (DWORD i = 0; i < count; ++i) {
    out[i] = FindKernelObjectOf<EventObject>(handles[i]);
    if (!out[i]) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
  }
  return true;
}

}  // namespace win32_internal

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (waitAll) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // These references keep the event objects alive for the whole wait, even if a handle is closed
  // meanwhile.
  std::shared_ptr<win32_internal::EventObject> events[MAXIMUM_WAIT_OBJECTS];
  if (!win32_internal::ResolveEvents(count, handles, events)) return WAIT_FAILED;
  return win32_internal::WaitForEventsOrCondition({events, count}, nullptr, milliseconds);
}
