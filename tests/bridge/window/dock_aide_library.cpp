// A stand-in for the office-automation add-in's library, for tests. Its
// GetDockAide returns a new object, or null while a test has switched it off
// with SetDockAideAvailable(0); the object's script value is
// { name: "DockAide", hostKind: <the host object's application kind> }.
// The engine's functions come from the test executable that loads it.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "bridge/window/dock_aide.h"
#include "host/interfaces/izjs_api_host.h"

namespace {

std::atomic<bool> available{true};
std::atomic<int> calls{0};

class TestDockAide final : public IDockAide {
 public:
  explicit TestDockAide(IZJSApiHost* host) : host_(host) {}

  void GetScriptObject(CefRefPtr<CefV8Value>& value) override {
    value = CefV8Value::CreateObject(nullptr);
    if (!value) return;
    value->SetValue("name", CefV8Value::CreateString("DockAide"), V8_PROPERTY_ATTRIBUTE_NONE);
    value->SetValue("hostKind", CefV8Value::CreateUInt(host_ ? host_->GetApplicationKind() : 0),
                    V8_PROPERTY_ATTRIBUTE_NONE);
  }

 private:
  IZJSApiHost* host_;
};

// Every object made, kept until the library is unloaded.
std::mutex made_lock;
std::vector<std::unique_ptr<TestDockAide>> made;

}  // namespace

extern "C" __attribute__((visibility("default"))) IDockAide* GetDockAide(IZJSApiHost* host) {
  ++calls;
  if (!available) return nullptr;
  std::lock_guard guard(made_lock);
  made.push_back(std::make_unique<TestDockAide>(host));
  return made.back().get();
}

extern "C" __attribute__((visibility("default"))) void SetDockAideAvailable(int on) { available = on != 0; }

extern "C" __attribute__((visibility("default"))) int DockAideCalls() { return calls; }
