// A host object for tests and its hand-written wrapper class.
//
// TestObject is the host side: a reference-counted COM object with a value,
// a name, a child, and a hook that runs test code on the host thread inside
// a host call. ZjTestObject is its wrapper, shaped like a generated class:
//
//   0  Value    get/set  I4
//   1  Name     get      BSTR
//   2  Add      method   I4, I4 -> I4
//   3  Child    get      ZjTestObject
//   4  Missing  get      ZjTestObject (the host call fails)
//   5  Broken   get      I4 (the host call fails)
//   6  Host     method   BSTR tag -> VARIANT (the test's hook, host thread)
//   7  Record   method   VARIANT (kept as text, host thread)
//   8  HostObject method BSTR tag -> ZjTestObject (the test's hook gives the VARIANT)
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace bridge_test {

// {5E7D0C11-2B44-4C3B-9F1A-6D2E0B7A4C01}
inline constexpr IID IID_ITestObject = MakeGuid("{5E7D0C11-2B44-4C3B-9F1A-6D2E0B7A4C01}");

class TestObject : public IUnknown {
 public:
  using HostHook = std::function<void(const QString& tag, VARIANT* result)>;

  // Holds one reference for its maker.
  TestObject();

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // Host thread (the wrapper's slots).
  LONG value() const { return value_; }
  void set_value(LONG value) { value_ = value; }
  QString name() const { return name_; }
  void set_name(const QString& name) { name_ = name; }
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
  virtual ~TestObject();

  std::atomic<ULONG> references_{1};
  LONG value_ = 0;
  QString name_ = QStringLiteral("test");
  TestObject* child_ = nullptr;  // made on first use, owned
  HostHook host_hook_;
  std::vector<QString> records_;
  std::atomic<int> host_calls_{0};
};

class ZjTestObject : public ZJSApiBase {
 public:
  static constexpr char kClassName[] = "ZjTestObject";

  explicit ZjTestObject(IUnknown* object) : ZJSApiBase(object) {}

  bool GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result,
                   CefString& exception) override;
  bool SetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* value,
                   CefString& exception) override;
  bool CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args,
                  VARIANT* result, CefString& exception) override;
  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  TestObject* QueryTypedInterface();
};

// The wrap factory of ZjTestObject.
void WrapTestObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);

}  // namespace bridge_test
