/*
 * Lets a task thread sleep until its deadline, a Wake call or a window message, and dispatches
 * pending messages when they end the wait. A separate wait serves only messages sent from other
 * threads until an event is set.
 */
#include "engine/internal/message_pump.h"

#include "platform/win32/kernel/handles.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/events.h"
#include "platform/win32/synchronization/waits.h"

namespace engine {
namespace {

class MessagePumpWaiter : public TaskThread::Waiter {
 public:
  // Auto-reset and initially unset: a Wake before the Wait is kept and ends it at once, and one
  // Wake ends one wait.
  MessagePumpWaiter() : event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~MessagePumpWaiter() override { CloseHandle(event_); }

  void Wait(std::chrono::steady_clock::time_point deadline) override {
    const DWORD timeout =
        deadline == std::chrono::steady_clock::time_point::max() ? INFINITE : MillisecondsUntil(deadline);
    // With one handle, index 1 stands for message input; a wake or a timeout simply returns.
    if (MsgWaitForMultipleObjects(1, &event_, FALSE, timeout, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
      PumpPendingMessages();
    }
  }

  void Wake() override { SetEvent(event_); }

 private:
  HANDLE event_;
};

}  // namespace

std::unique_ptr<TaskThread::Waiter> NewMessagePumpWaiter() { return std::make_unique<MessagePumpWaiter>(); }

void PumpPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // The engine's threads end by their task queues, not by quit messages.
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void WaitServingSentMessages(HANDLE event) {
  for (;;) {
    if (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0) return;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // delivers the sent messages
  }
}

}  // namespace engine
