#include "bridge/storage/plugin_storage.h"

#include <iterator>

ZPluginStorageImpl::~ZPluginStorageImpl() = default;

void ZPluginStorageImpl::SetItem(const std::u16string& key, const VARIANT& value) {
  // The store owns what it keeps: a by-reference value is copied as the
  // value it refers to. The old value is cleared by the copy.
  VariantCopyInd(items_[key].get(), &value);
}

bool ZPluginStorageImpl::GetItem(const std::u16string& key, VARIANT* out) const {
  const auto it = items_.find(key);
  if (it == items_.end()) return false;
  VariantCopy(out, it->second.get());
  return true;
}

bool ZPluginStorageImpl::RemoveItem(const std::u16string& key) { return items_.erase(key) > 0; }

void ZPluginStorageImpl::Clear() { items_.clear(); }

std::optional<std::u16string> ZPluginStorageImpl::KeyAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return std::nullopt;
  return std::next(items_.begin(), index)->first;
}
