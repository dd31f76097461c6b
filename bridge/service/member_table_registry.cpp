/*
 * Looks a member table up in the thread's own cache first and turns to the locked map only on a
 * miss, storing what it finds there for next time. Drops take tables out of the map and raise the
 * generation under the same lock, which makes every cached answer of an older generation miss.
 */
#include "bridge/service/member_table_registry.h"

#include "bridge/service/member_table_cache.h"

namespace {

void ClearTables(MemberTableRegistry::Tables& tables) {
  for (auto& [name, table] : tables) table->Clear();
}

}  // namespace

CefRefPtr<ZJSCefV8Handler>& MemberTableRegistry::FindOrCreate(CefRefPtr<ZJSCefV8Handler>& out, int browser_id,
                                                              std::string_view class_name, Maker make) {
  // Read before the map: if a drop comes in between, the answer is stored under the old generation
  // and never matches again.
  const std::uint64_t generation = generation_.load(std::memory_order_acquire);
  out = member_table_cache::Find(generation, browser_id, class_name);
  if (out) return out;
  {
    base::AutoLock guard(lock_);
    Tables& tables = tables_[browser_id];
    const std::string name(class_name);
    auto it = tables.find(name);
    // The maker runs under the lock, so two threads cannot both make a table for one name.
    if (it == tables.end()) it = tables.emplace(name, CefRefPtr<ZJSCefV8Handler>(make())).first;
    out = it->second;
  }
  member_table_cache::Store(generation, browser_id, class_name, out);
  return out;
}

void MemberTableRegistry::Drop(int browser_id) {
  Tables dropped;
  {
    base::AutoLock guard(lock_);
    const auto it = tables_.find(browser_id);
    if (it != tables_.end()) {
      dropped.swap(it->second);
      tables_.erase(it);
    }
    // Raised even when the page had no tables; the other pages' cached answers miss once too.
    generation_.fetch_add(1, std::memory_order_acq_rel);
  }
  // The tables are emptied after the lock is released, so that what Clear lets go of does not run
  // under it.
  ClearTables(dropped);
}

void MemberTableRegistry::DropAll() {
  std::map<int, Tables> dropped;
  {
    base::AutoLock guard(lock_);
    dropped.swap(tables_);
    generation_.fetch_add(1, std::memory_order_acq_rel);
  }
  for (auto& [browser_id, tables] : dropped) ClearTables(tables);
}
