#include "bridge/wrappers/wrapper_identity.h"

#include <cstdint>
#include <mutex>
#include <random>
#include <unordered_map>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/message_texts.h"
#include "engine/cef_browser.h"

namespace {

struct LiveWrapper {
  ZJSApiBase* wrapper;
  int browser_id;
};

// Tokens are the images of a counter under a bijection of [0, 2^31) chosen at
// random per process, so they follow no visible order and do not repeat
// before the counter wraps.
class TokenRegistry {
 public:
  TokenRegistry() {
    std::random_device seed;
    std::mt19937 generator(seed());
    multiplier_ = (generator() & kMask) | 1u;
    offset_ = generator() & kMask;
  }

  int Issue(ZJSApiBase* wrapper, int browser_id) {
    std::lock_guard guard(lock_);
    for (;;) {
      const std::uint32_t token = (counter_++ * multiplier_ + offset_) & kMask;
      if (token == 0 || live_.count(static_cast<int>(token)) != 0) continue;
      live_.emplace(static_cast<int>(token), LiveWrapper{wrapper, browser_id});
      return static_cast<int>(token);
    }
  }

  void Revoke(int token) {
    std::lock_guard guard(lock_);
    live_.erase(token);
  }

  // The wrapper with a reference taken under the lock, or null.
  ZJSApiBase* FindAndAddRef(int token, int browser_id, bool (*add_ref_if_alive)(ZJSApiBase*)) {
    std::lock_guard guard(lock_);
    const auto it = live_.find(token);
    if (it == live_.end()) return nullptr;
    const LiveWrapper& entry = it->second;
    if (entry.browser_id != ZJSWrapperRegistry::kAllPages && entry.browser_id != browser_id) return nullptr;
    return add_ref_if_alive(entry.wrapper) ? entry.wrapper : nullptr;
  }

  int LiveCount() {
    std::lock_guard guard(lock_);
    return static_cast<int>(live_.size());
  }

 private:
  static constexpr std::uint32_t kMask = 0x7FFFFFFFu;

  std::mutex lock_;
  std::unordered_map<int, LiveWrapper> live_;
  std::uint32_t counter_ = 0;
  std::uint32_t multiplier_ = 1;
  std::uint32_t offset_ = 0;
};

TokenRegistry& Registry() {
  static TokenRegistry registry;
  return registry;
}

}  // namespace

int ZJSWrapperRegistry::Issue(ZJSApiBase* wrapper, int browser_id) { return Registry().Issue(wrapper, browser_id); }

void ZJSWrapperRegistry::Revoke(int token) { Registry().Revoke(token); }

CefRefPtr<ZJSApiBase> ZJSWrapperRegistry::Find(int token, int browser_id) {
  ZJSApiBase* found = Registry().FindAndAddRef(
      token, browser_id, [](ZJSApiBase* wrapper) { return wrapper->AddRefIfAlive(); });
  if (found == nullptr) return nullptr;
  CefRefPtr<ZJSApiBase> held(found);
  found->Release();  // the reference taken under the registry's lock
  return held;
}

int ZJSWrapperRegistry::LiveCount() { return Registry().LiveCount(); }

int CurrentContextBrowserId() {
  CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
  if (!context) return -1;
  CefRefPtr<CefBrowser> browser = context->GetBrowser();
  return browser ? browser->GetIdentifier() : -1;
}

CefRefPtr<ZJSApiBase> FindLiveWrapper(int token, int browser_id) { return ZJSWrapperRegistry::Find(token, browser_id); }

CefRefPtr<ZJSApiBase> FindLiveWrapper(int token) { return FindLiveWrapper(token, CurrentContextBrowserId()); }

CefRefPtr<ZJSApiBase> WrapperOfObject(const CefRefPtr<CefV8Value>& object) {
  if (!object || !object->IsObject() || !object->HasValue(kInnerJSApiBaseName)) return nullptr;
  CefRefPtr<CefV8Value> token = object->GetValue(kInnerJSApiBaseName);
  if (!token || !token->IsInt()) return nullptr;
  return FindLiveWrapper(token->GetIntValue());
}
