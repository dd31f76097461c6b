#include "engine/internal/script_memory.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// The heap may grow to twice what the last such collection left, and at
// least this much beyond it.
constexpr std::size_t kLeastGrowth = 16 * 1024 * 1024;

// What the last collection that freed all it could left; renderer thread
// only.
std::size_t g_settled_bytes = 0;

std::size_t UsedBytes(v8::Isolate* isolate) {
  v8::HeapStatistics statistics;
  isolate->GetHeapStatistics(&statistics);
  return statistics.used_heap_size();
}

}  // namespace

void StartWatchingScriptHeap(v8::Isolate* isolate) { g_settled_bytes = UsedBytes(isolate); }

void CheckScriptHeap(v8::Isolate* isolate) {
  const std::size_t used = UsedBytes(isolate);
  if (used <= std::max(2 * g_settled_bytes, g_settled_bytes + kLeastGrowth)) return;
  // Also drops the compiled scripts that only the compilation cache holds.
  isolate->LowMemoryNotification();
  g_settled_bytes = UsedBytes(isolate);
}

}  // namespace engine
