/*
 * Keeps host objects in a locked map from a token to an object, its kind and its browser, so that
 * script can name an object by number. An object enters through Issue and leaves by Redeem or by
 * one of the drops. Releases of dropped objects are arranged to run after the lock is given up.
 */
#include "bridge/events/event_arg_tokens.h"

#include <utility>
#include <vector>

#include "bridge/wrappers/next_token.h"

PendingEventArgs& PendingEventArgs::Instance() {
  static PendingEventArgs* const table = new PendingEventArgs();
  return *table;
}

int PendingEventArgs::Issue(IUnknown* object, EventArgKind kind, int browser_id) {
  // The reference is taken before the lock, so the object's AddRef does not run under it.
  ComRef<IUnknown> held(object);
  base::AutoLock guard(lock_);
  const int token = NextFreeToken(last_token_, entries_);
  entries_.emplace(token, Entry{std::move(held), kind, browser_id});
  return token;
}

ComRef<IUnknown> PendingEventArgs::Redeem(int token, int kind, int browser_id) {
  base::AutoLock guard(lock_);
  const auto it = entries_.find(token);
  if (it == entries_.end() || static_cast<int>(it->second.kind) != kind || it->second.browser_id != browser_id) {
    return nullptr;
  }
  // Moved out before the erase, so the entry's reference passes to the caller and erasing releases
  // nothing.
  ComRef<IUnknown> object = std::move(it->second.object);
  entries_.erase(it);
  return object;
}

void PendingEventArgs::DropBrowser(int browser_id) {
  // Released outside the lock, when the function returns: a host object's
  // release may do anything.
  std::vector<ComRef<IUnknown>> dropped;
  // Declared after the vector, so it is destroyed first: the lock is free before the references
  // go.
  base::AutoLock guard(lock_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.browser_id == browser_id) {
      dropped.push_back(std::move(it->second.object));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void PendingEventArgs::DropAll() {
  // Released outside the lock, when the function returns.
  std::map<int, Entry> dropped;
  base::AutoLock guard(lock_);
  dropped.swap(entries_);
}

int PendingEventArgs::PendingCount() {
  base::AutoLock guard(lock_);
  return static_cast<int>(entries_.size());
}
