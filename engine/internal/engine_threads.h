// The engine's two threads. They exist for the life of the process and run
// between CefInitialize and CefShutdown.
#pragma once

#include "engine/internal/task_thread.h"

namespace engine {

class WorkCount;

TaskThread& UiThread();
TaskThread& RendererThread();
// The tasks ready or running on both.
WorkCount& EngineWork();

}  // namespace engine
