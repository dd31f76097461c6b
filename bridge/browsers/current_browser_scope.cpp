/*
 * Swaps the registry's current id under one process-wide lock and puts the old one back: with 5
 * current, a scope for 7 restores 5.
 */
#include "bridge/browsers/current_browser_scope.h"

namespace {

// Made when the library is loaded, destroyed when it is unloaded.
base::Lock g_current_browser_lock;

}  // namespace

base::Lock& CurrentBrowserLock() { return g_current_browser_lock; }

CurrentBrowserScope::CurrentBrowserScope(ZJSBrowsersSession* session, int browser_id, bool holding)
    : session_(session), holding_(holding) {
  CurrentBrowserLock().Acquire();
  saved_browser_id_ = session_->GetCurrentBrowserId();
  session_->SetCurrentBrowserId(browser_id);
  if (!holding_) CurrentBrowserLock().Release();
}

CurrentBrowserScope::~CurrentBrowserScope() {
  // A holding scope still owns the lock from its constructor; the release below serves both kinds.
  if (!holding_) CurrentBrowserLock().Acquire();
  session_->SetCurrentBrowserId(saved_browser_id_);
  CurrentBrowserLock().Release();
}
