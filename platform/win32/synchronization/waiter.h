// Internal: how a thread blocks. Every thread has one Waiter; whatever can end
// a wait (an event, a message queue, the reply to a sent message) notifies the
// waiters registered with it. A wait first spins briefly, so that a hand-over
// between two running threads costs no sleep and no wake-up system call.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

#include "platform/win32/types.h"

namespace win32_internal {

// A point in time on the monotonic clock, or never.
class Deadline {
 public:
  // `milliseconds` from now; INFINITE (0xFFFFFFFF) is never.
  static Deadline After(DWORD milliseconds);

  bool IsNever() const { return never_; }
  bool HasPassed() const;
  const timespec& When() const { return when_; }

 private:
  bool never_ = true;
  timespec when_{};
};

class Waiter {
 public:
  // Begins a round: a notification from now on ends the next Sleep.
  void Arm() { state_.store(kArmed, std::memory_order_seq_cst); }

  // Ends the current or next Sleep of the owning thread. Any thread.
  void Notify();

  // Blocks until notified (true) or the deadline passes (false).
  bool Sleep(const Deadline& deadline);

 private:
  static constexpr std::uint32_t kArmed = 0;
  static constexpr std::uint32_t kNotified = 1;
  static constexpr std::uint32_t kSleeping = 2;
  std::atomic<std::uint32_t> state_{kArmed};
};

// The calling thread's waiter.
Waiter& CurrentThreadWaiter();

// One pause of a spin loop.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

bool SpinningIsUseful();
std::uint64_t MonotonicNanoseconds();

// Spin budget of a wait: long enough to catch a reply from a running thread
// (a few microseconds), short enough not to matter when the wait is long.
inline constexpr std::uint64_t kWaitSpinNanoseconds = 50'000;

// Spins until `ready()` is true or the spin budget is spent; returns whether
// it became ready. Does not spin on a single processor.
template <class Ready>
bool SpinUntil(Ready ready) {
  if (!SpinningIsUseful()) return false;
  const std::uint64_t end = MonotonicNanoseconds() + kWaitSpinNanoseconds;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      SpinPause();
    }
    if (MonotonicNanoseconds() >= end) return false;
  }
}

// Futex operations on a 32-bit word of this process.
void FutexWait(std::uint32_t* word, std::uint32_t expected, const Deadline& deadline);
void FutexWake(std::uint32_t* word, int count);

}  // namespace win32_internal
