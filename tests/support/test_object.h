// A host object for tests and its hand-written wrapper class.
//
// TestObject is the host side: a reference-counted COM object with a value,
// a name, a child, and a hook that runs test code on the host thread inside
// a host call. ZjTestObject is its wrapper, a table of members like every
// hand-written class (test_object.cpp); each host call is counted.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

#include "bridge/wrappers/table_wrapper.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "tests/support/counting_dispatch.h"

namespace bridge_test {

// The test object's own interface: it has no operations of its own.
struct ITestObject : IUnknown {
  static constexpr IID kIID = MakeGuid("{5E7D0C11-2B44-4C3B-9F1A-6D2E0B7A4C01}");
};
inline constexpr IID IID_ITestObject = ITestObject::kIID;

class TestObject : public CountingUnknownOf<ITestObject> {
 public:
  using HostHook = std::function<void(const QString& tag, VARIANT* result)>;

  // Holds one reference for its maker; answers IUnknown and IID_ITestObject.
  TestObject();

  // Host thread (the wrapper's slots).
  LONG value() const { return value_; }
  void set_value(LONG value) { value_ = value; }
  QString name() const { return name_; }
  // Made on first use; owned by this object.
  TestObject* child();
  void Record(const QString& text) { records_.push_back(text); }
  void RunHostHook(const QString& tag, VARIANT* result);

  void set_host_hook(HostHook hook) { host_hook_ = std::move(hook); }
  const std::vector<QString>& records() const { return records_; }
  int host_calls() const { return host_calls_.load(); }
  void CountHostCall() { ++host_calls_; }

  // Objects alive now.
  static int Live();

 private:
  ~TestObject() override;
  // The last reference deletes the object.
  void LastReleased() override;

  LONG value_ = 0;
  QString name_ = QStringLiteral("test");
  TestObject* child_ = nullptr;  // made on first use, owned
  HostHook host_hook_;
  std::vector<QString> records_;
  std::atomic<int> host_calls_{0};
};

class ZjTestObject : public ZJSTableWrapper {
 public:
  static constexpr char kClassName[] = "ZjTestObject";

  explicit ZjTestObject(IUnknown* object);

  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  static const MemberRow kMembers[];

  // The host object, its call counted; null when the held object is none.
  TestObject* HostCall();

  void GetValue(VARIANT* result);
  void SetValue(const VARIANT& value);
  void GetName(VARIANT* result);
  void Add(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetChild(VARIANT* result);
  // Missing and Broken: the host call fails, the result stays empty.
  void Fail(VARIANT* result);
  void RunHook(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void Record(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
};

// The wrap factory of ZjTestObject.
void WrapTestObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);

}  // namespace bridge_test
