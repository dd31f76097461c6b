// The V8 platform of the engine. Worker threads, jobs, time and tracing are
// V8's default platform's; the renderer isolate's own tasks (the foreground
// tasks that incremental marking, the memory reducer and the like post)
// run on the renderer thread as tasks of its own, delayed ones when they
// are due, whether or not the page runs script meanwhile, and idle tasks
// when the renderer thread has nothing else to do.
#pragma once

#include <v8.h>

namespace engine {

// The process's platform, initialising V8 on first use.
v8::Platform* ScriptPlatform();

// Renderer thread, when it has run something and has nothing more to do
// now: runs the isolate's idle tasks and tells V8 that the thread is idle,
// both until |deadline_in_seconds| (on the platform's clock).
void RunIdleWork(v8::Isolate* isolate, double deadline_in_seconds);

// The platform's clock, in seconds.
double PlatformSeconds();

}  // namespace engine
