// The engine's console log: every console message of every page (console
// methods, uncaught exceptions with their stack, resources that failed to
// load), in the order they were written. It belongs to the process and
// outlives CefShutdown; it keeps the newest kConsoleLogCapacity messages.
// Besides being recorded, each message goes to the browser's display
// handler (OnConsoleMessage, UI thread) and, unless the engine was started
// with LOGSEVERITY_DISABLE, to standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class CefConsoleLevel { kDebug, kLog, kInfo, kWarning, kError };

struct CefConsoleMessage {
  CefConsoleLevel level = CefConsoleLevel::kLog;
  // UTF-8. For an uncaught exception: "Uncaught " followed by the
  // exception's stack text (or its message when it has no stack).
  std::string message;
  // URL of the script that wrote the message, and its 1-based line (0 when
  // unknown).
  std::string source;
  int line = 0;
  // The browser of the page, 0 when unknown.
  int browser_id = 0;
};

inline constexpr std::size_t kConsoleLogCapacity = 10000;

// A copy of the recorded messages, oldest first.
std::vector<CefConsoleMessage> CefEngineConsoleMessages();
void CefEngineClearConsoleMessages();

// Calls |listener| with every new message, on the thread that writes it
// (the renderer thread); an empty function removes it. The listener must
// not call back into the console log.
void CefEngineSetConsoleListener(std::function<void(const CefConsoleMessage&)> listener);
