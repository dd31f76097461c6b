// What the pages write to their console, as the sample host prints it
// ("[page 1 console] ..."), and the script errors among it that reach no
// error box: an error a page's script does not catch while the page loads.
// (An error box counts by itself; so does the refusal of a call outside a
// script run, which comes back as one.)
#pragma once

#include <atomic>

#include "engine/engine_console.h"

namespace preshost {

class BrowserWatch;

class PageConsole {
 public:
  // Prints from now on; |browsers| tells which pages are loading.
  explicit PageConsole(const BrowserWatch& browsers);
  ~PageConsole();
  PageConsole(const PageConsole&) = delete;
  PageConsole& operator=(const PageConsole&) = delete;

  int load_errors() const { return load_errors_; }

 private:
  // Renderer thread.
  void OnMessage(const CefConsoleMessage& message);

  const BrowserWatch& browsers_;
  std::atomic<int> load_errors_{0};
};

// Whether |message| is a script's uncaught error that no box will show.
bool IsUncaughtErrorWithoutBox(const CefConsoleMessage& message);

}  // namespace preshost
