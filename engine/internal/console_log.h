// Writing to the engine's console log (engine/engine_console.h).
#pragma once

#include <v8.h>

#include <string>

#include "engine/engine_console.h"

namespace engine {

// Records |message|, echoes it to standard error unless logging is off, and
// hands it to the display handler of its browser.
void WriteConsoleMessage(CefConsoleMessage message);
// An error of the engine's own for the page of |browser_id| (|source|: the
// URL it concerns, or empty).
void WriteConsoleError(std::string message, std::string source, int browser_id);

// Whether WriteConsoleMessage echoes to standard error.
void SetConsoleEcho(bool echo);

// The browser id of a context's frame, 0 when it has none.
int BrowserIdOfContext(v8::Local<v8::Context> context);

// Hands a recorded message to the display handler of its browser, on the
// UI thread.
void ForwardConsoleMessage(const CefConsoleMessage& message);

// Writes "Uncaught " and the stack (or message) of what |try_catch| caught
// in |context|, at error level; for a script that was stopped, the stop's
// error (once per stop).
void ReportUncaughtException(v8::Local<v8::Context> context, v8::TryCatch& try_catch);

}  // namespace engine
