/*
 * Gives tests a forced garbage collection and two figures from V8's heap statistics, both 0 while
 * there is no isolate.
 */
#include "engine/engine_testing.h"

#include "engine/internal/script_engine.h"

void CefEngineTestCollectGarbage() { engine::CollectGarbageNow(); }

int CefEngineTestNativeContextCount() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  if (!isolate) return 0;
  v8::HeapStatistics statistics;
  isolate->GetHeapStatistics(&statistics);
  return static_cast<int>(statistics.number_of_native_contexts());
}

std::size_t CefEngineTestScriptHeapBytes() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  if (!isolate) return 0;
  v8::HeapStatistics statistics;
  isolate->GetHeapStatistics(&statistics);
  // Bytes in use, not the larger amount V8 has reserved.
  return statistics.used_heap_size();
}
