// CurrentBrowserScope: makes a browser the registry's current browser for a
// scope and restores the previous id at its end; scopes nest.
//
// CurrentBrowserLock() is one process-wide lock, made when the library is
// loaded. Without the holding flag, the save-and-set and the restore each run
// with that lock held just around them (script runs on the host thread).
// With the holding flag, the lock is held from before the save to after the
// restore (a page's set-up on the renderer thread), so no other thread
// changes the current id in between. The lock comes before the registry's
// own locks.
#pragma once

#include "bridge/browsers/browser_registry.h"
#include "engine/base/lock.h"

base::Lock& CurrentBrowserLock();

class CurrentBrowserScope {
 public:
  // |session| is not owned and must outlive the scope.
  CurrentBrowserScope(ZJSBrowsersSession* session, int browser_id, bool holding = false);
  ~CurrentBrowserScope();
  CurrentBrowserScope(const CurrentBrowserScope&) = delete;
  CurrentBrowserScope& operator=(const CurrentBrowserScope&) = delete;

 private:
  ZJSBrowsersSession* session_;
  int saved_browser_id_;
  bool holding_;
};
