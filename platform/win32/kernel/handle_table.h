// Internal: a table of live handles. A handle value is looked up, never
// dereferenced, so a forged, stale or closed value simply is not found.
// Values are unique for the life of the process (never reused), multiples of
// 4 like the original platform's handles, and never 0 or -1.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace win32_internal {

// The next handle value of the process; every handle table draws from it, so
// a value of one kind never names an object of another kind.
std::uintptr_t NextHandleValue();

template <class T>
class HandleTable {
 public:
  std::uintptr_t Insert(std::shared_ptr<T> object) {
    const std::uintptr_t value = NextHandleValue();
    std::unique_lock lock(mutex_);
    entries_.emplace(value, std::move(object));
    return value;
  }

  std::shared_ptr<T> Find(std::uintptr_t value) const {
    std::shared_lock lock(mutex_);
    const auto it = entries_.find(value);
    return it == entries_.end() ? nullptr : it->second;
  }

  std::shared_ptr<T> Remove(std::uintptr_t value) {
    std::unique_lock lock(mutex_);
    const auto it = entries_.find(value);
    if (it == entries_.end()) return nullptr;
    std::shared_ptr<T> object = std::move(it->second);
    entries_.erase(it);
    return object;
  }

  // The values whose objects satisfy `pred`, in no particular order.
  template <class Pred>
  std::vector<std::uintptr_t> Select(Pred pred) const {
    std::vector<std::uintptr_t> values;
    std::shared_lock lock(mutex_);
    for (const auto& [value, object] : entries_) {
      if (pred(*object)) values.push_back(value);
    }
    return values;
  }

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::uintptr_t, std::shared_ptr<T>> entries_;
};

}  // namespace win32_internal
