#include "bridge/ribbon/ribbon_results.h"

#include <limits>

PendingRibbonResults& PendingRibbonResults::Instance() {
  static PendingRibbonResults results;
  return results;
}

RibbonResultToken PendingRibbonResults::Issue(VARIANT* result, int browser_id) {
  std::lock_guard guard(lock_);
  // After the largest token the count starts again at 1, past the tokens
  // that are still pending.
  do {
    last_issued_ = last_issued_ == std::numeric_limits<RibbonResultToken>::max() ? 1 : last_issued_ + 1;
  } while (pending_.count(last_issued_) != 0);
  pending_.emplace(last_issued_, Pending{result, browser_id});
  return last_issued_;
}

void PendingRibbonResults::Withdraw(RibbonResultToken token) {
  std::lock_guard guard(lock_);
  pending_.erase(token);
}

bool PendingRibbonResults::Deliver(RibbonResultToken token, int browser_id, const VARIANT& value) {
  std::lock_guard guard(lock_);
  const auto it = pending_.find(token);
  if (it == pending_.end() || it->second.browser_id != browser_id || it->second.result == nullptr) return false;
  return SUCCEEDED(VariantCopy(it->second.result, &value));
}
