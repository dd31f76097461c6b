// The fast path of the hand-over between the renderer thread and the host
// thread. A thread that waits for the other one first spins briefly on the
// word the other one writes, and publishes that it spins; the other side
// sets the event that the waiter would sleep on only when the waiter does
// not say so. A thread says it spins from its first spin until a spin runs
// out, so the flag is seen, not written, while requests follow each other. A
// hand-over between two running threads then costs no event, no sleep and no
// wake-up; a waiter that sleeps is woken by its event as before, and a signal
// that both saw leaves at most an event set that the next wait finds with
// nothing to do.
//
// Both sides use sequentially consistent order: the waiter clears its
// spinning flag before it looks for the word a last time and sleeps, the
// other side writes the word before it looks at the flag, so at least one
// of them sees the other.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/synchronization/events.h"
#include "platform/win32/types.h"

namespace hand_over {

// Long enough to catch the answer of a thread that is running (a host call
// of a few microseconds), short enough not to matter when the wait is long.
inline constexpr std::chrono::microseconds kSpin{50};

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins until |ready()| holds or kSpin has passed, with |spinning| set
// meanwhile; whether |ready()| held. A spin that ends with |ready()| leaves
// |spinning| set (the thread goes on with what it was woken for, and spins
// again before it could sleep: nothing is written to the flag's cache line
// in between); one that runs out clears it and asks |ready()| once more.
// On a single processor it only asks once.
template <class Ready>
bool SpinUntil(std::atomic<bool>& spinning, Ready ready) {
  static const bool useful = std::thread::hardware_concurrency() > 1;
  if (useful) {
    if (!spinning.load(std::memory_order_relaxed)) spinning.store(true, std::memory_order_seq_cst);
    const auto end = std::chrono::steady_clock::now() + kSpin;
    do {
      for (int i = 0; i < 64; ++i) {
        if (ready()) return true;
        Pause();
      }
    } while (std::chrono::steady_clock::now() < end);
    spinning.store(false, std::memory_order_seq_cst);
  }
  return ready();
}

// After the waiter's word was written: sets |event| unless the waiter spins.
inline void WakeUnlessSpinning(const std::atomic<bool>& spinning, HANDLE event) {
  if (!spinning.load(std::memory_order_seq_cst)) SetEvent(event);
}

}  // namespace hand_over
