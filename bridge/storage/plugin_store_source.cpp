/*
 * Keeps the process-wide function that finds a group's store; lookups made before it is set give
 * null.
 */
#include "bridge/storage/plugin_store_source.h"

#include <atomic>

namespace {
std::atomic<PluginStoreSource> store_source{nullptr};
}  // namespace

void SetPluginStoreSource(PluginStoreSource source) { store_source.store(source, std::memory_order_release); }

std::shared_ptr<ZPluginStorageImpl> FindPluginStore(BrowserGroupKey group) {
  // Loaded once, so the pointer tested is the pointer called.
  const PluginStoreSource source = store_source.load(std::memory_order_acquire);
  return source ? source(group) : nullptr;
}
