#include "engine/internal/engine_threads.h"

#include "engine/internal/work_count.h"

namespace engine {

// All three live until the process ends, so that posting after CefShutdown
// is a plain refusal.
WorkCount& EngineWork() {
  static WorkCount* work = new WorkCount();
  return *work;
}

TaskThread& UiThread() {
  static TaskThread* thread = new TaskThread("CefUiThread", EngineWork());
  return *thread;
}

TaskThread& RendererThread() {
  static TaskThread* thread = new TaskThread("CefRenderer", EngineWork());
  return *thread;
}

}  // namespace engine
