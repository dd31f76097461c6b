// Internal: the one wait loop behind WaitForSingleObject,
// WaitForMultipleObjects, MsgWaitForMultipleObjects and a sender's wait for
// the reply to a sent message.
#pragma once

#include <memory>
#include <span>

#include "platform/win32/synchronization/event_object.h"
#include "platform/win32/types.h"

namespace win32_internal {

// Something besides events that can end a wait (a message queue, a reply).
class WaitCondition {
 public:
  virtual ~WaitCondition() = default;
  // Whether the condition holds now. Cheap; called while spinning.
  virtual bool Holds() = 0;
  // Has `waiter` notified when the condition may have become true.
  virtual void Register(Waiter& waiter) = 0;
  virtual void Unregister() = 0;
};

// Waits until one of `events` can be acquired (result: its index; the lowest
// index wins), `condition` holds (result: events.size()) or `milliseconds`
// pass (result: WAIT_TIMEOUT).
DWORD WaitForEventsOrCondition(std::span<const std::shared_ptr<EventObject>> events, WaitCondition* condition,
                               DWORD milliseconds);

// Resolves the handles of a wait; false (with the last error set) when one
// is not an open event.
bool ResolveEvents(DWORD count, const HANDLE* handles, std::shared_ptr<EventObject>* out);

}  // namespace win32_internal
