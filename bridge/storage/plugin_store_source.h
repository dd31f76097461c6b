// Where window.PluginStorage finds its add-in's store. Each add-in's store
// belongs to its ribbon (the ribbon bridge); the library names the ribbons
// the source when it makes the runtime's parts. A group without a living
// ribbon has none.
#pragma once

#include <memory>

#include "bridge/browsers/browser_registry.h"
#include "bridge/storage/plugin_storage.h"

// The store of the add-in whose group key |group| is; null when its ribbon
// is gone or there is none.
using PluginStoreSource = std::shared_ptr<ZPluginStorageImpl> (*)(BrowserGroupKey group);

void SetPluginStoreSource(PluginStoreSource source);
// The store through the source; null without one.
std::shared_ptr<ZPluginStorageImpl> FindPluginStore(BrowserGroupKey group);
