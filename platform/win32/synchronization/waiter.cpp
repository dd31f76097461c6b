/*
 * Implements blocking on futexes with absolute monotonic deadlines. A waiter's state moves from
 * armed to sleeping in Sleep and to notified in Notify, and the atomic exchanges between the two
 * decide whether a wake-up call is needed.
 */
#include "platform/win32/synchronization/waiter.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace win32_internal {

std::uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec);
}

Deadline Deadline::After(DWORD milliseconds) {
  Deadline deadline;
  if (milliseconds == 0xFFFFFFFFu) return deadline;
  deadline.never_ = false;
  clock_gettime(CLOCK_MONOTONIC, &deadline.when_);
  deadline.when_.tv_sec += milliseconds / 1000;
  deadline.when_.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000L;
  // Keeps the nanoseconds below one second, as the kernel requires. Example: 1500 ms after 10.7 s
  // gives 11 s and 1,200,000,000 ns, carried to 12 s and 200,000,000 ns.
  if (deadline.when_.tv_nsec >= 1'000'000'000L) {
    deadline.when_.tv_sec += 1;
    deadline.when_.tv_nsec -= 1'000'000'000L;
  }
  return deadline;
}

bool Deadline::HasPassed() const {
  if (never_) return false;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec > when_.tv_sec || (now.tv_sec == when_.tv_sec && now.tv_nsec >= when_.tv_nsec);
}

// The result is dropped: the call also returns when the word differs from `expected` or a signal
// interrupts it, so callers check their own state again.
void FutexWait(std::uint32_t* word, std::uint32_t expected, const Deadline& deadline) {
  // FUTEX_WAIT_BITSET takes an absolute time on CLOCK_MONOTONIC.
  syscall(SYS_futex, word, FUTEX_WAIT_BITSET_PRIVATE, expected, deadline.IsNever() ? nullptr : &deadline.When(),
          nullptr, FUTEX_BITSET_MATCH_ANY);
}

void FutexWake(std::uint32_t* word, int count) {
  syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

namespace {
// std::atomic<std::uint32_t> has the representation of the word it holds.
std::uint32_t* FutexWord(std::atomic<std::uint32_t>& state) { return reinterpret_cast<std::uint32_t*>(&state); }
}  // namespace

void Waiter::Notify() {
  // The system call is made only if the owner had announced that it sleeps; an armed owner finds
  // the notification when it tries to.
  if (state_.exchange(kNotified, std::memory_order_seq_cst) == kSleeping) FutexWake(FutexWord(state_), 1);
}

bool Waiter::Sleep(const Deadline& deadline) {
  std::uint32_t expected = kArmed;
  if (!state_.compare_exchange_strong(expected, kSleeping, std::memory_order_seq_cst)) {
    return true;  // notified before going to sleep
  }
  // Early returns from the futex just loop; the deadline is absolute, so they do not lengthen the
  // wait.
  for (;;) {
    FutexWait(FutexWord(state_), kSleeping, deadline);
    if (state_.load(std::memory_order_seq_cst) == kNotified) return true;
    if (deadline.HasPassed()) {
      // Going back to armed fails only if Notify got in first, and then the result is true.
      expected = kSleeping;
      // A notification that races with the timeout still counts.
      return !state_.compare_exchange_strong(expected, kArmed, std::memory_order_seq_cst);
    }
  }
}

Waiter& CurrentThreadWaiter() {
  thread_local Waiter waiter;
  return waiter;
}

bool SpinningIsUseful() {
  // An unknown processor count is reported as 0 and so also turns spinning off.
  static const bool useful = std::thread::hardware_concurrency() > 1;
  return useful;
}

}  // namespace win32_internal
