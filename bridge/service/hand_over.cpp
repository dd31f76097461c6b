#include "bridge/service/hand_over.h"

#include <utility>

#include "bridge/service/hand_over_spin.h"
#include "bridge/wrappers/script_call_task.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/events.h"
#include "platform/win32/synchronization/waits.h"

HandOver::HandOver()
    : run_start_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      task_ready_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

HandOver::~HandOver() {
  CloseHandle(run_start_event_);
  for (HANDLE event : level_events_) CloseHandle(event);
  CloseHandle(task_ready_event_);
}

void HandOver::AddLevels(int depth) {
  std::lock_guard guard(level_events_lock_);
  while (static_cast<int>(level_events_.size()) < depth) {
    level_events_.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  }
}

int HandOver::LevelCount() {
  std::lock_guard guard(level_events_lock_);
  return static_cast<int>(level_events_.size());
}

HANDLE HandOver::LevelEvent(int level) {
  std::lock_guard guard(level_events_lock_);
  return level >= 1 && level <= static_cast<int>(level_events_.size()) ? level_events_[level - 1] : nullptr;
}

void HandOver::PostTask(ScriptCallTask* task) {
  task->Posted();
  // The task is the host thread's word: it looks for it as it spins.
  pending_task_.store(task, std::memory_order_seq_cst);
  hand_over::WakeUnlessSpinning(host_spinning_, task_ready_event_);
}

std::shared_ptr<RunStart> HandOver::WaitForTask(ScriptCallTask* task, int level) {
  const auto woken = [&] { return task->IsDone() || run_start_due_.load(std::memory_order_seq_cst); };
  for (;;) {
    // The level's task done comes first, as its event does in a wait on
    // both.
    if (task->IsDone()) return nullptr;
    // Looked at before it is taken: the word lies on the host thread's line,
    // which a write would pull over for every request.
    if (run_start_due_.load(std::memory_order_seq_cst) && run_start_due_.exchange(false, std::memory_order_seq_cst)) {
      if (std::shared_ptr<RunStart> start = std::move(run_start_)) return start;
      continue;
    }
    if (hand_over::SpinUntil(renderer_spinning_, woken)) continue;
    // Either event may be left set by a signal that was also seen spinning:
    // the loop then finds nothing to do and waits again.
    HANDLE handles[2] = {LevelEvent(level), run_start_event_};
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  }
}

void HandOver::WakeHostThread() {
  host_wake_.store(true, std::memory_order_seq_cst);
  hand_over::WakeUnlessSpinning(host_spinning_, task_ready_event_);
}

DWORD HandOver::WaitForHostWake(std::chrono::steady_clock::time_point& deadline, bool& restart_deadline,
                                std::chrono::milliseconds limit) {
  const auto woken = [this] {
    return pending_task_.load(std::memory_order_seq_cst) != nullptr || host_wake_.load(std::memory_order_seq_cst);
  };
  if (hand_over::SpinUntil(host_spinning_, woken)) {
    // The loop looks for whatever woke it; a task needs no word of its own.
    if (host_wake_.load(std::memory_order_relaxed)) host_wake_.store(false, std::memory_order_seq_cst);
    return WAIT_OBJECT_0;
  }
  if (std::exchange(restart_deadline, false)) deadline = std::chrono::steady_clock::now() + limit;
  HANDLE task_ready = task_ready_event_;
  const DWORD result = MsgWaitForMultipleObjects(1, &task_ready, FALSE, MillisecondsUntil(deadline), QS_SENDMESSAGE);
  // The loop looks for whatever woke it; the word has nothing more to say.
  if (result == WAIT_OBJECT_0) host_wake_.store(false, std::memory_order_seq_cst);
  return result;
}

ScriptCallTask* HandOver::TakeTask() {
  // The renderer thread posts its next task only once this one is done,
  // after it is taken here: no exchange is needed.
  ScriptCallTask* task = pending_task_.load(std::memory_order_acquire);
  if (task != nullptr) pending_task_.store(nullptr, std::memory_order_relaxed);
  return task;
}

void HandOver::WakeRendererThread(int level) {
  if (!renderer_spinning_.load(std::memory_order_seq_cst)) {
    if (HANDLE event = LevelEvent(level)) SetEvent(event);
  }
}

void HandOver::PostRunStart(std::shared_ptr<RunStart> start) {
  run_start_ = std::move(start);
  run_start_due_.store(true, std::memory_order_seq_cst);
  hand_over::WakeUnlessSpinning(renderer_spinning_, run_start_event_);
}
