// Stopping scripts on the renderer thread (engine/engine_script_control.h):
// the watch on the script heap's limit and the stop requests of other
// threads.
#pragma once

#include <v8.h>

namespace engine {

// Renderer thread: starts watching |isolate|'s heap and serving stop
// requests; EndScriptStops ends both before the isolate is disposed.
void StartScriptStops(v8::Isolate* isolate);
void EndScriptStops();

// Renderer thread: ends the stop in progress, if any, so that the scripts
// beneath go on. Between tasks, it ends a stop that nobody took.
void EndScriptStop(v8::Isolate* isolate);

// Renderer thread, where a script that was stopped has returned to native
// code in |context|: writes the stop's console error, once per stop.
void ReportScriptStop(v8::Local<v8::Context> context);

}  // namespace engine
