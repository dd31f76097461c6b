// Internal: the kernel object behind an event handle.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/win32/kernel/kernel_object.h"
#include "platform/win32/synchronization/waiter.h"

namespace win32_internal {

class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool initiallySignalled)
      : manualReset_(manualReset), signalled_(initiallySignalled ? 1 : 0) {}

  void Set();
  void Reset() { signalled_.store(0, std::memory_order_seq_cst); }

  // Whether a wait on the event is satisfied now; a satisfied wait on an
  // auto-reset event consumes the signal, so only one waiter gets it.
  bool TryAcquire();
  bool LooksSignalled() const { return signalled_.load(std::memory_order_relaxed) != 0; }

  // Registers a sleeping waiter; Set notifies every registered waiter.
  void AddWaiter(Waiter& waiter);
  void RemoveWaiter(Waiter& waiter);

 private:
  const bool manualReset_;
  std::atomic<std::uint32_t> signalled_;
  std::atomic<int> waiterCount_{0};
  std::mutex waitersMutex_;
  std::vector<Waiter*> waiters_;
};

}  // namespace win32_internal
