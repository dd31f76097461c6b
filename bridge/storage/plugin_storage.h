// ZPluginStorageImpl: the in-memory key/value store of one add-in, shared by
// every page of the add-in (its hidden page and the dialogs and task panes
// its pages open). The add-in's ZJSRibbon owns it; pages' PluginStorage
// objects share it once bound. Keys are ordered by UTF-16 code unit; values
// are owned copies. Nothing is written anywhere.
//
// No lock: the store is used on the host thread only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "platform/com/variant.h"
#include "platform/com/variant_holder.h"

class ZPluginStorageImpl {
 public:
  ZPluginStorageImpl() = default;
  ~ZPluginStorageImpl();
  ZPluginStorageImpl(const ZPluginStorageImpl&) = delete;
  ZPluginStorageImpl& operator=(const ZPluginStorageImpl&) = delete;

  // Stores a copy of |value| under |key|, replacing an earlier value.
  void SetItem(const std::u16string& key, const VARIANT& value);
  // A copy of the stored value into |out| (cleared first); false, |out|
  // untouched, when the key is absent.
  bool GetItem(const std::u16string& key, VARIANT* out) const;
  // Whether the key was there.
  bool RemoveItem(const std::u16string& key);
  void Clear();
  std::size_t Length() const { return items_.size(); }
  // The key at |index| in key order, or nothing outside 0 .. Length()-1.
  std::optional<std::u16string> KeyAt(int index) const;

 private:
  // Each value is cleared when it is replaced or erased.
  std::map<std::u16string, VariantHolder> items_;
};
