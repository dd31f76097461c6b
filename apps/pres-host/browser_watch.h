// The browsers the engine opens for the pages, as the sample host watches
// them: it prints the dialogs pages open (the browsers whose window the
// host's main window owns) when they open, when their URL opens nothing and
// when they close, and it knows which pages are still loading their first
// page, for the count of script errors.
#pragma once

#include <QString>

#include <map>
#include <mutex>
#include <set>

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

  // Whether the browser has opened and its first page has not finished
  // loading yet. Any thread.
  bool IsLoading(int browser_id) const;

 private:
  // Engine UI thread.
  void OnEvent(const CefBrowserEvent& event);

  const HWND main_window_;
  mutable std::mutex mutex_;
  std::set<int> loading_;
  std::map<int, QString> dialogs_;  // browser id to title; UI thread only
};

}  // namespace preshost
