#include "bridge/browsers/browser_registry.h"

#include <utility>
#include <vector>

#include "engine/base/bind.h"
#include "engine/cef_closure_task.h"
#include "engine/cef_task.h"

ZJSBrowsersSession::ZJSBrowsersSession(BrowserStateDropper dropper) : drop_browser_state_(std::move(dropper)) {}

void ZJSBrowsersSession::AddBrowser(BrowserGroupKey group, CefRefPtr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  base::AutoLock lock(groups_lock_);
  last_added_browser_id_ = id;
  groups_[group][id] = browser;
}

void ZJSBrowsersSession::RemoveBrowser(CefRefPtr<CefBrowser> browser) {
  if (!browser) return;
  const int id = browser->GetIdentifier();
  // A browser that is not registered (never was, or was removed already)
  // leaves everything as it is. Only the UI thread adds and removes.
  if (!GetBrowser(id)) return;
  // uses_lock_ is released again before groups_lock_ is taken.
  MarkClosing(id, false);

  base::AutoLock lock(groups_lock_);
  for (auto it = groups_.begin(); it != groups_.end(); ++it) {
    if (it->second.erase(id) == 0) continue;
    if (it->second.empty()) groups_.erase(it);
    break;
  }
  if (drop_browser_state_) drop_browser_state_(id);
}

CefRefPtr<CefBrowser> ZJSBrowsersSession::GetBrowser(int browser_id) {
  base::AutoLock lock(groups_lock_);
  for (const auto& [group, browsers] : groups_) {
    const auto it = browsers.find(browser_id);
    if (it != browsers.end()) return it->second;
  }
  return nullptr;
}

BrowserGroupKey ZJSBrowsersSession::CurrentGroup() {
  const int current = GetCurrentBrowserId();
  base::AutoLock lock(groups_lock_);
  for (const auto& [group, browsers] : groups_) {
    if (browsers.count(current) > 0) return group;
  }
  return kNoBrowserGroup;
}

int ZJSBrowsersSession::GetCurrentBrowserId() { return current_browser_id_.load(std::memory_order_acquire); }

void ZJSBrowsersSession::SetCurrentBrowserId(int browser_id) {
  current_browser_id_.store(browser_id, std::memory_order_release);
}

int ZJSBrowsersSession::TakeLastAddedBrowserId() {
  base::AutoLock lock(groups_lock_);
  return std::exchange(last_added_browser_id_, -1);
}

CefRefPtr<CefBrowser> ZJSBrowsersSession::AcquireBrowser(int browser_id) {
  base::AutoLock lock(uses_lock_);
  const auto it = use_counts_.find(browser_id);
  if (it != use_counts_.end() && it->second == kClosingMark) return nullptr;
  // groups_lock_ inside uses_lock_: the one allowed nesting of the two.
  CefRefPtr<CefBrowser> browser = GetBrowser(browser_id);
  if (!browser) return nullptr;
  if (it == use_counts_.end()) {
    use_counts_.emplace(browser_id, 1);
  } else {
    ++it->second;
  }
  return browser;
}

void ZJSBrowsersSession::ReleaseBrowser(int browser_id) {
  base::AutoLock lock(uses_lock_);
  const auto it = use_counts_.find(browser_id);
  if (it == use_counts_.end()) return;
  if (it->second == 1) {
    use_counts_.erase(it);
  } else if (it->second > 1) {
    --it->second;
  }
  // A closing mark is not a use: a release that meets one leaves it (it only
  // goes with RemoveBrowser or MarkClosing(id, false)).
}

bool ZJSBrowsersSession::MarkClosing(int browser_id, bool closing) {
  base::AutoLock lock(uses_lock_);
  if (closing) return use_counts_.emplace(browser_id, kClosingMark).second;
  return use_counts_.erase(browser_id) > 0;
}

void ZJSBrowsersSession::CloseAllBrowsers(bool force) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::Bind(&ZJSBrowsersSession::CloseAllBrowsers, this, force));
    return;
  }
  std::vector<CefRefPtr<CefBrowser>> browsers;
  {
    base::AutoLock lock(groups_lock_);
    for (const auto& [group, members] : groups_) {
      for (const auto& [id, browser] : members) browsers.push_back(browser);
    }
  }
  // Outside groups_lock_: CloseBrowser may run a client's DoClose, which
  // takes uses_lock_.
  for (const CefRefPtr<CefBrowser>& browser : browsers) {
    if (CefRefPtr<CefBrowserHost> host = browser->GetHost()) host->CloseBrowser(force);
  }
}

int ZJSBrowsersSession::GroupCount() {
  base::AutoLock lock(groups_lock_);
  return static_cast<int>(groups_.size());
}
