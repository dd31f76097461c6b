// ZJSBrowsersSession: the browser-side registry of every browser that the
// runtime's clients opened (hidden add-in pages, dialogs, task panes).
//
// - Browsers are grouped by add-in. The group key is the key its ZJSRibbon
//   was given when it was made (kNoBrowserGroup for a page of no add-in); a
//   dialog or task pane is registered under the group of the page that
//   opened it. A group's inner map is made with its first browser and goes
//   with its last one.
// - Use counts: a script run leases a browser (BrowserLease); a closing
//   dialog marks its browser with kClosingMark, after which it cannot be
//   leased until it is removed.
// - The current browser id names the browser whose script is being run (host
//   thread) or whose page is being set up (renderer thread); only
//   CurrentBrowserScope changes it.
// - The last-added id is the browser most recently passed to AddBrowser; the
//   host thread takes it while it waits for a new add-in page to load.
//
// Locks: groups_lock_ guards the groups and the last-added id; uses_lock_
// guards the use counts. The current id is read without a lock (it is read
// for every member-table lookup). Order: CurrentBrowserLock before
// groups_lock_, uses_lock_ before groups_lock_; groups_lock_ is never held
// while uses_lock_ is taken. RemoveBrowser drops the browser's script state
// (member tables, event listeners) with groups_lock_ held.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/lock.h"
#include "engine/cef_browser.h"
#include "engine/cef_ref_counted.h"

// An add-in's group. Each ribbon gets a key of its own that no other ribbon
// gets while the process lives: a released ribbon's memory is soon reused by
// the next one, its key never, so a page that outlives its ribbon can never
// pass for a page of another add-in.
using BrowserGroupKey = std::uint64_t;
inline constexpr BrowserGroupKey kNoBrowserGroup = 0;

class ZJSBrowsersSession : public virtual CefBase {
 public:
  // The use count that marks a browser as closing.
  static constexpr int kClosingMark = -1;

  // Forgets a removed browser's script state; called with the id of every
  // browser that RemoveBrowser takes out of the registry, while groups_lock_
  // is held.
  using BrowserStateDropper = std::function<void(int browser_id)>;

  // Drops removed browsers' state through |dropper| (may be empty).
  explicit ZJSBrowsersSession(BrowserStateDropper dropper);
  ZJSBrowsersSession(const ZJSBrowsersSession&) = delete;
  ZJSBrowsersSession& operator=(const ZJSBrowsersSession&) = delete;

  // Registers |browser| under |group| (replacing an entry of the same id)
  // and records its id as the last added one. Engine UI thread.
  void AddBrowser(BrowserGroupKey group, CefRefPtr<CefBrowser> browser);
  // Drops the browser's use count or closing mark, then erases it from the
  // first group (in key order) that holds it, the group with it when it was
  // the group's last, and drops its script state. An unregistered browser
  // changes nothing. Engine UI thread.
  void RemoveBrowser(CefRefPtr<CefBrowser> browser);
  // The registered browser of that id, or null.
  CefRefPtr<CefBrowser> GetBrowser(int browser_id);
  // The group whose browsers include the current browser id, or
  // kNoBrowserGroup.
  BrowserGroupKey CurrentGroup();

  int GetCurrentBrowserId();
  // Only CurrentBrowserScope calls this.
  void SetCurrentBrowserId(int browser_id);
  // The last-added id, which is reset to -1; -1 when none was added since
  // the last call.
  int TakeLastAddedBrowserId();

  // Counts one more use of a registered browser that is not closing and
  // returns it; null (nothing counted) otherwise. BrowserLease calls these.
  CefRefPtr<CefBrowser> AcquireBrowser(int browser_id);
  // Ends one use counted by AcquireBrowser.
  void ReleaseBrowser(int browser_id);
  // closing true: marks a browser that is neither in use nor marked and
  // returns true; false (nothing changed) otherwise. closing false: erases
  // the browser's count or mark; true when there was one.
  bool MarkClosing(int browser_id, bool closing);

  // Asks every registered browser to close (CloseBrowser(force) on its
  // host), on the engine UI thread: called on another thread it posts
  // itself there and returns at once. Browsers leave the registry through
  // their clients' OnBeforeClose, not here.
  void CloseAllBrowsers(bool force);

  // The groups that hold browsers, for tests of leaks.
  int GroupCount();

 private:
  using BrowserMap = std::map<int, CefRefPtr<CefBrowser>>;

  std::map<BrowserGroupKey, BrowserMap> groups_;
  std::map<int, int> use_counts_;
  base::Lock groups_lock_;
  base::Lock uses_lock_;
  std::atomic<int> current_browser_id_{-1};
  int last_added_browser_id_ = -1;
  BrowserStateDropper drop_browser_state_;

  IMPLEMENT_REFCOUNTING(ZJSBrowsersSession);
};
