// What the engine offers beyond the engine API to keep page scripts from
// taking their host down: checking that a script compiles without running
// any of it, and stopping a script that runs away or uses up the script
// heap.
//
// A stopped script unwinds at once, without running its catch or finally
// blocks, and so does every script beneath it on the renderer thread's stack
// (scripts whose native calls started it), up to the native code that takes
// the stop (CefEngineTakeScriptStop) once the script it started has
// returned. A stop that nobody takes ends with the renderer task it happened
// in. Each stop writes one error to the console log: "Uncaught Error: Out of
// memory" for a script that used up the heap, "Uncaught Error: Script
// stopped" for one stopped on request.
#pragma once

#include <functional>

#include "engine/cef_ref_ptr.h"
#include "engine/cef_string.h"
#include "engine/cef_v8.h"

// Renderer thread: compiles |code| in |context| as ExecuteJavaScript would
// with an empty script URL, and runs none of it. False, with |exception|
// describing the error, when it does not compile or the context is gone.
bool CefEngineCompileScript(CefRefPtr<CefV8Context> context, const CefString& code,
                            CefRefPtr<CefV8Exception>& exception);

enum class CefScriptStop {
  kNone,
  kRequested,    // by CefEngineRequestScriptStop
  kOutOfMemory,  // the script heap was nearly exhausted
};

// Any thread: the next time the renderer thread runs script (at once when it
// is running script now), it calls |confirm| there and stops the script it
// is running when |confirm| returns true. |confirm| must not run script.
void CefEngineRequestScriptStop(std::function<bool()> confirm);

// Renderer thread: true while a stop unwinds the script that is running
// (native code it called should then do nothing more on its behalf).
bool CefEngineScriptStopping();

// Renderer thread, after a script that the caller started has returned: why
// it was stopped, kNone when it was not. The stop ends here, so that the
// scripts beneath the caller go on.
CefScriptStop CefEngineTakeScriptStop();
