/*
 * Tracks the result VARIANTs of running ribbon callbacks by token. Issue stores the caller's
 * pointer without owning it, Deliver copies a page's value through it, and Withdraw must come
 * before that VARIANT goes away.
 */
#include "bridge/ribbon/ribbon_results.h"

#include "bridge/wrappers/next_token.h"

PendingRibbonResults& PendingRibbonResults::Instance() {
  static PendingRibbonResults results;
  return results;
}

RibbonResultToken PendingRibbonResults::Issue(VARIANT* result, int browser_id, const QString& callback) {
  std::lock_guard guard(lock_);
  const RibbonResultToken token = NextFreeToken(last_issued_, pending_);
  pending_.emplace(token, Pending{result, browser_id, callback});
  return token;
}

void PendingRibbonResults::Withdraw(RibbonResultToken token) {
  std::lock_guard guard(lock_);
  pending_.erase(token);
}

bool PendingRibbonResults::Deliver(RibbonResultToken token, int browser_id, const VARIANT& value) {
  // The lock stays held during the copy, so Withdraw cannot return while the VARIANT is being
  // written.
  std::lock_guard guard(lock_);
  const auto it = pending_.find(token);
  // A token issued to browser 3 gives false when browser 4 presents it, just like an unknown one.
  if (it == pending_.end() || it->second.browser_id != browser_id || it->second.result == nullptr) return false;
  return SUCCEEDED(VariantCopy(it->second.result, &value));
}

std::optional<QString> PendingRibbonResults::CallbackOf(RibbonResultToken token, int browser_id) {
  std::lock_guard guard(lock_);
  const auto it = pending_.find(token);
  if (it == pending_.end() || it->second.browser_id != browser_id) return std::nullopt;
  return it->second.callback;
}
