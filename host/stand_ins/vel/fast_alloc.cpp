/*
 * Forwards to malloc and free, keeping an atomic count of blocks not yet freed.
 */
#include "host/interfaces/vel/fast_alloc.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int> live_blocks{0};
}

void* _XFastAllocate(std::size_t bytes) {
  // malloc(0) may return null, which would look like a failed allocation.
  void* memory = std::malloc(bytes == 0 ? 1 : bytes);
  if (memory) live_blocks.fetch_add(1, std::memory_order_relaxed);
  return memory;
}

void _XFastDeallocate(void* memory, std::size_t) {
  if (!memory) return;
  live_blocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(memory);
}

int XFastLiveBlocks() { return live_blocks.load(std::memory_order_relaxed); }
