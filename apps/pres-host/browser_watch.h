// The dialogs pages open, as the sample host watches the browsers the engine
// opens: those whose window the host's main window owns are printed when
// they open (with their URL), when their URL opens nothing and when they
// close.
#pragma once

#include <QString>

#include <map>

#include "engine/engine_browsers.h"
#include "platform/win32/types.h"

namespace preshost {

class BrowserWatch {
 public:
  // Watches from now on; |main_window| is the host's main window.
  explicit BrowserWatch(HWND main_window);
  ~BrowserWatch();
  BrowserWatch(const BrowserWatch&) = delete;
  BrowserWatch& operator=(const BrowserWatch&) = delete;

 private:
  // Engine UI thread.
  void OnEvent(const CefBrowserEvent& event);

  const HWND main_window_;
  std::map<int, QString> dialogs_;  // browser id to title
};

}  // namespace preshost
