// HandOver: how a page script's object-model request crosses from the
// renderer thread to the host thread and back while host-started runs are
// in progress.
//
// - The host thread waits in the nested loop of the innermost run for its
//   wake word (WaitForHostWake). The renderer thread puts the request, the
//   ScriptCallTask of its depth (script_call_task.h), in the pending slot
//   (PostTask), which sets the word and wakes the host thread; it then
//   waits for exactly that task (WaitForTask).
// - The host thread takes the task (TakeTask), runs it, marks it done and
//   wakes the renderer thread at the level the task was made at
//   (WakeRendererThread). Each level has an event of its own: a host call
//   may start a nested run (an event listener's) one level deeper, whose
//   requests come and go while the outer task still waits.
// - A nested run's script must run on the renderer thread, which is parked
//   in WaitForTask: the host thread hands it the run's start through the
//   run-start slot (PostRunStart), and WaitForTask returns it to be started
//   there before the wait goes on.
// - The pending task is itself the word the host thread's loop looks for;
//   whatever else must wake that loop (a run that can no longer reach its
//   end) sets a second word beside it (WakeHostThread).
// - Each side spins briefly on the word the other one writes before it
//   sleeps on its event, and publishes that it spins; the other side sets
//   the event only when the waiter does not spin (hand_over_spin.h). A
//   request between two running threads thus costs about one thread round
//   trip, without events.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>

#include "bridge/service/run_start.h"
#include "platform/win32/types.h"

class ScriptCallTask;

class HandOver {
 public:
  HandOver();
  ~HandOver();
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;

  // Makes the events of the levels up to |depth| (host thread, as a level
  // is entered); they are kept for the hand-over's life.
  void AddLevels(int depth);
  int LevelCount();

  // Renderer thread.
  void PostTask(ScriptCallTask* task);
  // Waits until |task| (made at |level|) is done, and returns null; or
  // returns a run start that the host thread handed over meanwhile, which
  // the caller starts before it waits again.
  std::shared_ptr<RunStart> WaitForTask(ScriptCallTask* task, int level);
  // Any thread: wakes the host thread's loop.
  void WakeHostThread();

  // Host thread. Waits until a task is pending or the wake word is set
  // (WAIT_OBJECT_0), a message
  // is sent to the thread (WAIT_OBJECT_0 + 1) or |deadline| passes
  // (WAIT_TIMEOUT). A wait that is about to sleep first moves |deadline| to
  // |limit| from now when |restart_deadline| says so, and clears that.
  DWORD WaitForHostWake(std::chrono::steady_clock::time_point& deadline, bool& restart_deadline,
                        std::chrono::milliseconds limit);
  ScriptCallTask* TakeTask();
  // After a task of |level| is done.
  void WakeRendererThread(int level);
  // Hands |start| to the renderer thread, which is waiting in WaitForTask.
  void PostRunStart(std::shared_ptr<RunStart> start);

 private:
  HANDLE LevelEvent(int level);

  // Each word on a cache line with what the same thread writes. The
  // renderer thread writes the pending task and the wake word (the host
  // thread takes both), and whether it spins itself.
  alignas(64) std::atomic<ScriptCallTask*> pending_task_{nullptr};
  std::atomic<bool> host_wake_{false};
  alignas(64) std::atomic<bool> renderer_spinning_{false};
  // The host thread writes whether it spins and the run start's arrival.
  alignas(64) std::atomic<bool> host_spinning_{false};
  std::atomic<bool> run_start_due_{false};
  alignas(64) std::shared_ptr<RunStart> run_start_;
  HANDLE run_start_event_;
  HANDLE task_ready_event_;
  std::deque<HANDLE> level_events_;
  std::mutex level_events_lock_;
};
