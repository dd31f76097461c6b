/*
 * Publishes one process-wide owner pointer; the acquire load sees what preceded the release store
 * it reads.
 */
#include "bridge/browsers/browser_owner.h"

#include <atomic>

namespace {
std::atomic<BrowserOwner*> browser_owner{nullptr};
}  // namespace

BrowserOwner* GetBrowserOwner() { return browser_owner.load(std::memory_order_acquire); }

void SetBrowserOwner(BrowserOwner* owner) { browser_owner.store(owner, std::memory_order_release); }
