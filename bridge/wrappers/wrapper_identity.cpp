#include "bridge/wrappers/wrapper_identity.h"

#include <cstdint>
#include <mutex>
#include <random>
#include <unordered_map>
#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/message_texts.h"
#include "engine/engine_object_layout.h"
#include "engine/engine_script_control.h"

namespace {

// Tokens are the images of a counter under a bijection of [0, 2^31) chosen at
// random per process, so they follow no visible order and do not repeat
// before the counter wraps. A wrapper is made for every object a script
// reaches: the live ones are kept in a table at the slot of their counter
// value, so that wrappers made one after the other sit side by side; a slot
// still taken by an older wrapper sends the new one to a side map.
class TokenRegistry {
 public:
  TokenRegistry() : slots_(kInitialSlots) {
    std::random_device seed;
    std::mt19937 generator(seed());
    multiplier_ = (generator() & kMask) | 1u;
    offset_ = generator() & kMask;
    // The inverse of an odd number modulo 2^31, by Newton's iteration (each
    // step doubles the correct low bits, from 3).
    inverse_ = multiplier_;
    for (int step = 0; step < 4; ++step) inverse_ *= 2u - multiplier_ * inverse_;
  }

  int Issue(ZJSApiBase* wrapper, int browser_id) {
    std::lock_guard guard(lock_);
    for (;;) {
      const int token = static_cast<int>((counter_++ * multiplier_ + offset_) & kMask);
      if (token == 0 || Find(token) != nullptr) continue;
      Insert(Entry{token, wrapper, browser_id});
      return token;
    }
  }

  void Revoke(int token) {
    std::lock_guard guard(lock_);
    Entry& slot = SlotOf(token);
    if (slot.token == token) {
      slot = Entry{};
      --live_count_;
    } else if (side_.erase(token) > 0) {
      --live_count_;
    } else {
      return;
    }
    // Halved while less than an eighth is taken, so that a page that once
    // held a million wrappers does not keep their table for good.
    if (slots_.size() > kInitialSlots && live_count_ * 8 < slots_.size()) Rehash(slots_.size() / 2);
  }

  // The wrapper with a reference taken under the lock, or null.
  ZJSApiBase* FindAndAddRef(int token, int browser_id, bool (*add_ref_if_alive)(ZJSApiBase*)) {
    std::lock_guard guard(lock_);
    const Entry* entry = token == 0 ? nullptr : Find(token);
    if (entry == nullptr) return nullptr;
    if (entry->browser_id != ZJSWrapperRegistry::kAllPages && entry->browser_id != browser_id) return nullptr;
    return add_ref_if_alive(entry->wrapper) ? entry->wrapper : nullptr;
  }

  int LiveCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(live_count_);
  }

  int SlotCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(slots_.size());
  }

 private:
  static constexpr std::uint32_t kMask = 0x7FFFFFFFu;
  static constexpr std::size_t kInitialSlots = 1024;

  struct Entry {
    int token = 0;  // 0: empty
    ZJSApiBase* wrapper = nullptr;
    int browser_id = 0;
  };

  // The slot of the counter value that |token| is the image of.
  Entry& SlotOf(int token) {
    const std::uint32_t counter = ((static_cast<std::uint32_t>(token) - offset_) * inverse_) & kMask;
    return slots_[counter & (slots_.size() - 1)];
  }

  const Entry* Find(int token) {
    const Entry& slot = SlotOf(token);
    if (slot.token == token) return &slot;
    if (side_.empty()) return nullptr;
    const auto it = side_.find(token);
    return it == side_.end() ? nullptr : &it->second;
  }

  void Insert(const Entry& entry) {
    // Grown while half full: slots are rarely still taken when their
    // counter values come round again.
    if ((live_count_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
    Entry& slot = SlotOf(entry.token);
    if (slot.token == 0) {
      slot = entry;
    } else {
      side_.emplace(entry.token, entry);
    }
    ++live_count_;
  }

  // Puts every live wrapper into a table of |size| slots.
  void Rehash(std::size_t size) {
    std::vector<Entry> entries(size);
    entries.swap(slots_);
    std::unordered_map<int, Entry> side;
    side.swap(side_);
    live_count_ = 0;
    for (const Entry& entry : entries) {
      if (entry.token != 0) Insert(entry);
    }
    for (const auto& [token, entry] : side) Insert(entry);
  }

  std::mutex lock_;
  std::vector<Entry> slots_;
  std::unordered_map<int, Entry> side_;
  std::size_t live_count_ = 0;
  std::uint32_t counter_ = 0;
  std::uint32_t multiplier_ = 1;
  std::uint32_t offset_ = 0;
  std::uint32_t inverse_ = 1;
};

TokenRegistry& Registry() {
  static TokenRegistry registry;
  return registry;
}

}  // namespace

int ZJSWrapperRegistry::Issue(ZJSApiBase* wrapper, int browser_id) { return Registry().Issue(wrapper, browser_id); }

void ZJSWrapperRegistry::Revoke(int token) { Registry().Revoke(token); }

CefRefPtr<ZJSApiBase> ZJSWrapperRegistry::Find(int token, int browser_id) {
  ZJSApiBase* found =
      Registry().FindAndAddRef(token, browser_id, [](ZJSApiBase* wrapper) { return wrapper->AddRefIfAlive(); });
  if (found == nullptr) return nullptr;
  CefRefPtr<ZJSApiBase> held(found);
  found->Release();  // the reference taken under the registry's lock
  return held;
}

int ZJSWrapperRegistry::LiveCount() { return Registry().LiveCount(); }

int ZJSWrapperRegistry::SlotCount() { return Registry().SlotCount(); }

int CurrentContextBrowserId() { return CefEngineCurrentBrowserId(); }

CefRefPtr<ZJSApiBase> FindLiveWrapper(int token, int browser_id) { return ZJSWrapperRegistry::Find(token, browser_id); }

CefRefPtr<ZJSApiBase> FindLiveWrapper(int token) { return FindLiveWrapper(token, CurrentContextBrowserId()); }

CefRefPtr<ZJSApiBase> WrapperOfObject(const CefRefPtr<CefV8Value>& object, ConversionOutcome& outcome) {
  if (outcome != ConversionOutcome::kConverted || !object || !object->IsObject()) return nullptr;
  const bool rethrow = object->WillRethrowExceptions();
  object->SetRethrowExceptions(true);
  CefRefPtr<CefV8Value> token = object->HasValue(kInnerJSApiBaseName) ? object->GetValue(kInnerJSApiBaseName) : nullptr;
  const bool threw = object->HasException() || CefEngineScriptStopping();
  object->SetRethrowExceptions(rethrow);
  if (threw) {
    outcome = ConversionOutcome::kScriptThrew;
    return nullptr;
  }
  if (!token || !token->IsInt()) return nullptr;
  return FindLiveWrapper(token->GetIntValue());
}
