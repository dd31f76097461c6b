// RunStart: what the host thread and the renderer thread share while a host-
// started run begins. The host thread makes it with the run's frame text and
// hands it to the renderer thread (a task of its own, or through the hand-
// over when every run waits on the host); the renderer thread checks that
// the text compiles and reports; the host thread then decides whether the
// run goes ahead, and with which serial.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "engine/cef_string.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/synchronization/events.h"
#include "platform/win32/types.h"

struct RunStart {
  enum class Outcome { kPending, kReady, kNoPage, kCompileError };

  RunStart(int id, CefString text)
      : browser_id(id),
        frame_text(std::move(text)),
        checked_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        decided_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~RunStart() {
    CloseHandle(checked_event);
    CloseHandle(decided_event);
  }
  RunStart(const RunStart&) = delete;
  RunStart& operator=(const RunStart&) = delete;

  // Renderer thread.
  void Report(Outcome result) {
    outcome.store(result, std::memory_order_release);
    SetEvent(checked_event);
  }
  // Host thread: the run goes ahead (with its serial) or not.
  void Decide(bool run, std::uint64_t run_serial) {
    serial = run_serial;
    go.store(run, std::memory_order_release);
    SetEvent(decided_event);
  }

  const int browser_id;
  const CefString frame_text;
  const HANDLE checked_event;
  const HANDLE decided_event;
  std::atomic<Outcome> outcome{Outcome::kPending};
  CefString compile_error;   // written before the outcome is reported
  std::uint64_t serial = 0;  // written before the decision
  std::atomic<bool> go{false};
};
