#include "engine/engine_idle.h"

#include <algorithm>
#include <chrono>

#include "engine/internal/engine_threads.h"
#include "engine/internal/work_count.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/waits.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// When the next page timer is due, on either thread.
Clock::time_point NextDue() { return std::min(UiThread().NextDue(), RendererThread().NextDue()); }

}  // namespace
}  // namespace engine

bool CefEngineWaitUntilIdle(unsigned timeout_ms) {
  using engine::Clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  engine::WorkCount& work = engine::EngineWork();
  for (;;) {
    // A timer that is due but not yet taken up counts as work: its thread
    // is about to run it, and the count's event follows.
    const Clock::time_point now = Clock::now();
    if (work.IsNone() && engine::NextDue() > now) return true;
    if (now >= deadline) return false;
    HANDLE none = work.none_event();
    const DWORD woken = MsgWaitForMultipleObjects(1, &none, FALSE, MillisecondsUntil(deadline), QS_SENDMESSAGE);
    if (woken == WAIT_OBJECT_0 + 1) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
  }
}
