#include "engine/internal/engine_threads.h"

namespace engine {

// Both live until the process ends, so that posting after CefShutdown is a
// plain refusal.
TaskThread& UiThread() {
  static TaskThread* thread = new TaskThread("CefUiThread");
  return *thread;
}

TaskThread& RendererThread() {
  static TaskThread* thread = new TaskThread("CefRenderer");
  return *thread;
}

}  // namespace engine
