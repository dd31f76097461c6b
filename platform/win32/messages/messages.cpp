/*
 * Puts the Windows message calls on top of the per-thread queues. Posting appends and returns;
 * sending calls the window procedure directly on the owning thread, or else queues the message
 * there and blocks for the reply. Retrieval first delivers sent messages, then looks for a posted
 * one, and sleeps on a wait condition or in a Qt round when it finds none. A thread blocked in a
 * send keeps delivering what is sent to it, so that two threads sending to each other can both go
 * on.
 */
#include "platform/win32/messages/messages.h"

#include "platform/win32/kernel/errors.h"
#include "platform/win32/messages/message_delivery.h"
#include "platform/win32/messages/qt_loop_round.h"
#include "platform/win32/messages/window_target.h"
#include "platform/win32/synchronization/threads.h"
#include "platform/win32/synchronization/wait_core.h"
#include "platform/win32/synchronization/waits.h"

namespace win32_internal {

namespace {

// The calling thread's queue has something of `kinds`.
class QueueHoldsCondition : public WaitCondition {
 public:
  QueueHoldsCondition(MessageQueue& queue, DWORD kinds) : queue_(queue), kinds_(kinds) {}
  bool Holds() override { return (queue_.Pending() & kinds_) != 0; }
  void Register(Waiter& waiter) override { queue_.RegisterOwnerWait(waiter, kinds_); }
  void Unregister() override { queue_.UnregisterOwnerWait(); }

 private:
  MessageQueue& queue_;
  const DWORD kinds_;
};

// Something arrived in the calling thread's queue since `seen`.
class QueueArrivalCondition : public WaitCondition {
 public:
  QueueArrivalCondition(MessageQueue& queue, std::uint64_t seen) : queue_(queue), seen_(seen) {}
  // Compares the counter rather than the pending bits: a posted message that the filter rejects
  // keeps its bit set and would end each wait at once, turning GetMessageW into a busy loop.
  bool Holds() override { return queue_.Arrivals() != seen_; }
  void Register(Waiter& waiter) override { queue_.RegisterOwnerWait(waiter, kSentPending | kPostedPending); }
  void Unregister() override { queue_.UnregisterOwnerWait(); }

 private:
  MessageQueue& queue_;
  const std::uint64_t seen_;
};

// The reply to a sent message came, or a message was sent to the sender.
class ReplyCondition : public WaitCondition {
 public:
  ReplyCondition(const SentMessage& message, MessageQueue& senderQueue)
      : message_(message), senderQueue_(senderQueue) {}
  bool Holds() override { return message_.IsComplete() || (senderQueue_.Pending() & kSentPending) != 0; }
  // Registers for sent messages only; the reply itself comes through Complete, which notifies the
  // waiter given to the SentMessage.
  void Register(Waiter& waiter) override { senderQueue_.RegisterOwnerWait(waiter, kSentPending); }
  void Unregister() override { senderQueue_.UnregisterOwnerWait(); }

 private:
  const SentMessage& message_;
  MessageQueue& senderQueue_;
};

// QS_ALLINPUT gives both kinds, QS_SENDMESSAGE alone gives 1, and QS_KEY gives 0, with which the
// condition cannot hold.
DWORD WakeKinds(DWORD wakeMask) {
  DWORD kinds = 0;
  if ((wakeMask & QS_SENDMESSAGE) != 0) kinds |= kSentPending;
  if ((wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0) kinds |= kPostedPending;
  return kinds;
}

// The target is looked up again on the receiving thread, since the window may have gone while the
// message was queued; the result is then 0. Complete follows each branch, or the sender would go
// on waiting.
void Deliver(SentMessage& message) {
  LRESULT result = 0;
  if (message.kind == SentMessage::Kind::kDestroyWindow) {
    DestroyRequestedWindow(message.hwnd);
  } else if (const auto target = FindWindowTarget(message.hwnd); target && target->threadId == GetCurrentThreadId()) {
    result = target->procedure(message.hwnd, message.message, message.wParam, message.lParam);
  }
  message.Complete(result);
}

// A filter's window must be a window of the calling thread.
bool FilterWindowIsValid(HWND hwnd) {
  if (hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1)) return true;
  const auto target = FindWindowTarget(hwnd);
  return target && target->threadId == GetCurrentThreadId();
}

bool PostTo(MessageQueue& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return queue.Post(MSG{hwnd, message, wParam, lParam, MessageTime(), {0, 0}});
}

}  // namespace

// Each message leaves the queue before its procedure runs, with the queue's lock released, so the
// procedure may itself send, post or retrieve.
void DeliverSentMessages(MessageQueue& queue) {
  while (const auto message = queue.TakeSent()) Deliver(*message);
}

LRESULT SendToOtherThread(MessageQueue& target, SentMessage::Kind kind, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  MessageQueue& own = CurrentThreadQueue();
  const auto sent = std::make_shared<SentMessage>(kind, hwnd, message, wParam, lParam, CurrentThreadWaiter());
  if (!target.Send(sent)) return 0;
  ReplyCondition reply(*sent, own);
  // If thread A sends to B and B's procedure sends back to A, A delivers that message in this
  // loop, B's procedure can return, and A's reply arrives.
  for (;;) {
    if (sent->IsComplete()) return sent->Result();
    DeliverSentMessages(own);
    WaitForEventsOrCondition({}, &reply, INFINITE);
  }
}

void DispatchPendingMessagesForQtLoop() {
  MessageQueue& queue = CurrentThreadQueue();
  DeliverSentMessages(queue);
  // The count is fixed at the start, so a procedure that posts to its own window cannot hold up
  // Qt: with 3 messages waiting, at most 3 are dispatched.
  for (std::size_t waiting = queue.PostedCount(); waiting > 0; --waiting) {
    const auto msg = queue.TakeFirstDispatchable();
    if (!msg) break;
    TranslateMessage(&*msg);
    DispatchMessageW(&*msg);
  }
}

}  // namespace win32_internal

using namespace win32_internal;

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == nullptr) return PostTo(CurrentThreadQueue(), nullptr, message, wParam, lParam) ? TRUE : FALSE;
  const auto target = FindWindowTarget(hwnd);
  if (!target || !PostTo(*target->queue, hwnd, message, wParam, lParam)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto queue = FindThreadQueue(threadId);
  if (!queue || !PostTo(*queue, nullptr, message, wParam, lParam)) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto target = FindWindowTarget(hwnd);
  if (!target) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A direct call skips the queue, so it overtakes messages posted earlier.
  if (target->threadId == GetCurrentThreadId()) return target->procedure(hwnd, message, wParam, lParam);
  return SendToOtherThread(*target->queue, SentMessage::Kind::kMessage, hwnd, message, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(hwnd, message, wParam, lParam);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  MessageQueue& queue = CurrentThreadQueue();
  if (!FilterWindowIsValid(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  const MessageFilter filter{hwnd, filterMin, filterMax};
  // One round without waiting, so that Qt's work gets a turn even when posted messages never run
  // out.
  if (queue.HasWakeHook()) RunQtRound(false);
  for (;;) {
    // Read before delivery and retrieval: a message that arrives after the search changes the
    // counter, so the wait below does not miss it.
    const std::uint64_t seen = queue.Arrivals();
    DeliverSentMessages(queue);
    if (const auto found = queue.Retrieve(filter, true)) {
      *msg = *found;
      // A pump event handled inside a retrieval's Qt round dispatches nothing, so the hook is told
      // again about messages left behind.
      queue.WakeHookIfWorkLeft();
      return found->message == WM_QUIT ? FALSE : TRUE;
    }
    if (queue.HasWakeHook()) {
      RunQtRound(true);
    } else {
      QueueArrivalCondition arrival(queue, seen);
      WaitForEventsOrCondition({}, &arrival, INFINITE);
    }
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if ((removeMessage & ~(PM_REMOVE | PM_NOYIELD)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  MessageQueue& queue = CurrentThreadQueue();
  if (!FilterWindowIsValid(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (queue.HasWakeHook()) RunQtRound(false);
  DeliverSentMessages(queue);
  const auto found = queue.Retrieve(MessageFilter{hwnd, filterMin, filterMax}, (removeMessage & PM_REMOVE) != 0);
  // Comes before the result check, because messages may be left when none passed the filter or
  // when PM_NOREMOVE kept the found one.
  queue.WakeHookIfWorkLeft();
  if (!found) return FALSE;
  *msg = *found;
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  const auto target = FindWindowTarget(msg->hwnd);
  if (!target) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Unlike SendMessageW, this does not hand the message over to the owning thread.
  if (target->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  return target->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { CurrentThreadQueue().PostQuit(exitCode); }

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
  if (waitAll) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  // One handle fewer than the maximum, because the message result takes index `count`.
  if (count >= MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::shared_ptr<EventObject> events[MAXIMUM_WAIT_OBJECTS];
  if (!ResolveEvents(count, handles, events)) return WAIT_FAILED;
  QueueHoldsCondition messages(CurrentThreadQueue(), WakeKinds(wakeMask));
  return WaitForEventsOrCondition({events, count}, &messages, milliseconds);
}
