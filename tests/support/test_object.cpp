#include "tests/support/test_object.h"

#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/variant_holder.h"

namespace bridge_test {
namespace {

std::atomic<int> live_objects{0};

enum Member { kValue, kName, kAdd, kChild, kMissing, kBroken, kHost, kRecord, kHostObject };

QString StringOf(const VARIANT& v) {
  if (v.vt == VT_EMPTY) return QStringLiteral("<empty>");
  VariantHolder text;
  if (FAILED(VariantChangeType(text.get(), &v, VARIANT_ALPHABOOL, VT_BSTR))) return QStringLiteral("<object>");
  return QString::fromUtf16(text->bstrVal, SysStringLen(text->bstrVal));
}

}  // namespace

TestObject::TestObject() { ++live_objects; }

TestObject::~TestObject() {
  if (child_) child_->Release();
  --live_objects;
}

int TestObject::Live() { return live_objects.load(); }

STDMETHODIMP TestObject::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_ITestObject) {
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) TestObject::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) TestObject::Release() {
  const ULONG count = --references_;
  if (count == 0) delete this;
  return count;
}

TestObject* TestObject::child() {
  if (child_ == nullptr) child_ = new TestObject();
  return child_;
}

void TestObject::RunHostHook(const QString& tag, VARIANT* result) {
  if (host_hook_) host_hook_(tag, result);
}

TestObject* ZjTestObject::QueryTypedInterface() {
  IUnknown* held = GetInterface();
  TestObject* typed = nullptr;
  if (held == nullptr || FAILED(held->QueryInterface(IID_ITestObject, reinterpret_cast<void**>(&typed)))) {
    return nullptr;
  }
  typed->Release();
  return typed;
}

bool ZjTestObject::GetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* result, CefString&) {
  TestObject* object = QueryTypedInterface();
  if (object == nullptr) return true;
  object->CountHostCall();
  switch (GetMemberIndex(name)) {
    case kValue:
      VariantClear(result);
      result->vt = VT_I4;
      result->lVal = object->value();
      break;
    case kName: {
      const QString text = object->name();
      SetVariantString(result, reinterpret_cast<const WCHAR*>(text.utf16()), static_cast<std::size_t>(text.size()));
      break;
    }
    case kChild: {
      SetVariantUnknown(result, object->child());
      break;
    }
    default:  // Missing and Broken: the host call fails, the result stays empty
      break;
  }
  return true;
}

bool ZjTestObject::SetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* value, CefString&) {
  TestObject* object = QueryTypedInterface();
  if (object == nullptr) return true;
  object->CountHostCall();
  if (GetMemberIndex(name) == kValue) object->set_value(value->lVal);
  return true;
}

bool ZjTestObject::CallMethod(const CefString& name, CefRefPtr<CefV8Value>, std::vector<VARIANT>& args,
                              VARIANT* result, CefString&) {
  TestObject* object = QueryTypedInterface();
  if (object == nullptr) return true;
  object->CountHostCall();
  switch (GetMemberIndex(name)) {
    case kAdd:
      VariantClear(result);
      result->vt = VT_I4;
      result->lVal = args[0].lVal + args[1].lVal;
      break;
    case kHost:
    case kHostObject:
      object->RunHostHook(QString::fromUtf16(args[0].bstrVal, SysStringLen(args[0].bstrVal)), result);
      break;
    case kRecord:
      object->Record(StringOf(args[0]));
      break;
    default:
      break;
  }
  return true;
}

CefRefPtr<CefV8Value>& ZjTestObject::CreateObject(CefRefPtr<CefV8Value>& out) {
  if (GetMemberCount() == 0) {
    RegisterMember("Value", MemberKind::kReadWrite, kValue, nullptr);
    RegisterMember("Name", MemberKind::kReadOnly, kName, nullptr);
    RegisterMember("Add", MemberKind::kMethod, kAdd, nullptr);
    RegisterMember("Child", MemberKind::kReadOnly, kChild, WrapTestObject);
    RegisterMember("Missing", MemberKind::kReadOnly, kMissing, WrapTestObject);
    RegisterMember("Broken", MemberKind::kReadOnly, kBroken, nullptr);
    RegisterMember("Host", MemberKind::kMethod, kHost, nullptr);
    RegisterMember("Record", MemberKind::kMethod, kRecord, nullptr);
    RegisterMember("HostObject", MemberKind::kMethod, kHostObject, WrapTestObject);
  }
  return ZJSApiBase::CreateObject(out);
}

bool ZjTestObject::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  bool ok = false;
  switch (GetMemberIndex(name)) {
    case kValue:
      ok = ArgsMatch(args, 1, 1, {VT_I4});
      break;
    case kAdd:
      ok = ArgsMatch(args, 2, 2, {VT_I4, VT_I4});
      break;
    case kHost:
    case kHostObject:
      ok = ArgsMatch(args, 1, 1, {VT_BSTR});
      break;
    case kRecord:
      ok = ArgsMatch(args, 1, 1, {});
      break;
    default:
      break;
  }
  if (!ok) RefuseArguments(exception);
  return ok;
}

CefRefPtr<ZJSCefV8Handler>& ZjTestObject::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

void WrapTestObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer) {
  if (host_pointer == nullptr) {
    out = CefV8Value::CreateNull();
    return;
  }
  CefRefPtr<ZjTestObject> wrapper = new ZjTestObject(host_pointer);
  wrapper->CreateObject(out);
}

}  // namespace bridge_test
