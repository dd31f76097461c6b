// The engine's two threads. They exist for the life of the process and run
// between CefInitialize and CefShutdown.
#pragma once

#include "engine/internal/task_thread.h"

namespace engine {

TaskThread& UiThread();
TaskThread& RendererThread();

}  // namespace engine
