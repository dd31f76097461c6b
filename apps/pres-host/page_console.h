// What the pages write to their console, as the sample host prints it
// ("[page 1 console] ..."), and the script errors among it: every error a
// script does not catch (while its page loads, in a timer, in a text that
// ExecFunc runs inside a run), but for the refusal of a call outside a
// script run, which comes back as an error box and counts there.
#pragma once

#include <atomic>

#include "engine/engine_console.h"

namespace preshost {

class PageConsole {
 public:
  // Prints from now on.
  PageConsole();
  ~PageConsole();
  PageConsole(const PageConsole&) = delete;
  PageConsole& operator=(const PageConsole&) = delete;

  int script_errors() const { return script_errors_; }

 private:
  // Renderer thread.
  void OnMessage(const CefConsoleMessage& message);

  std::atomic<int> script_errors_{0};
};

// Whether |message| is a script's uncaught error that no error box shows.
bool IsUncaughtErrorWithoutBox(const CefConsoleMessage& message);

}  // namespace preshost
