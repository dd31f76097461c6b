// Waits that keep a thread's window messages served (platform/win32).
#pragma once

#include <memory>

#include "engine/internal/task_thread.h"
#include "platform/win32/types.h"

namespace engine {

// The UI thread's waiter: waits for its tasks and delivers the messages
// sent or posted to the thread (its browser windows) meanwhile.
std::unique_ptr<TaskThread::Waiter> NewMessagePumpWaiter();

// Delivers the calling thread's pending sent and posted messages.
void PumpPendingMessages();

// Waits for |event| while delivering the messages other threads send to
// the calling thread (posted messages stay queued).
void WaitServingSentMessages(HANDLE event);

}  // namespace engine
