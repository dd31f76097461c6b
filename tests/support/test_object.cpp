/*
 * Provides a reference-counted COM object for tests and the wrapper that exposes it to script
 * through a static table of members. Each slot reaches the object through HostCall, which checks
 * the held interface and counts the call, and a slot with an answer puts it in the VARIANT it was
 * given. Rows whose result is a host object also carry WrapTestObject, so a child is wrapped by
 * the same class as its parent. When HostCall yields null, the slots do nothing and leave the
 * result as it was.
 */
#include "tests/support/test_object.h"

#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/variant_helpers.h"
#include "bridge/wrappers/wrap_factory_definitions.h"
#include "platform/com/variant_holder.h"

namespace bridge_test {
namespace {

// Children are counted as well, since each one runs the same constructor and destructor.
std::atomic<int> live_objects{0};

QString StringOf(const VARIANT& v) {
  // Tested first because the conversion would turn an empty VARIANT into an empty string. With
  // VARIANT_ALPHABOOL a boolean reads "True" instead of "-1".
  if (v.vt == VT_EMPTY) return QStringLiteral("<empty>");
  VariantHolder text;
  if (FAILED(VariantChangeType(text.get(), &v, VARIANT_ALPHABOOL, VT_BSTR))) return QStringLiteral("<object>");
  return QString::fromUtf16(text->bstrVal, SysStringLen(text->bstrVal));
}

}  // namespace

TestObject::TestObject() { ++live_objects; }

TestObject::~TestObject() {
  // Gives up only the reference gained at creation; a child referenced elsewhere outlives its
  // parent.
  if (child_) child_->Release();
  --live_objects;
}

int TestObject::Live() { return live_objects.load(); }

void TestObject::LastReleased() {
  CountingUnknownOf::LastReleased();
  // Has to be the last step, as no member may be touched afterwards.
  delete this;
}

TestObject* TestObject::child() {
  if (child_ == nullptr) child_ = new TestObject();
  return child_;
}

void TestObject::RunHostHook(const QString& tag, VARIANT* result) {
  if (host_hook_) host_hook_(tag, result);
}

// Missing and Broken share one slot, as do Host and HostObject; within each pair the wrap factory
// is what differs.
const MemberRow ZjTestObject::kMembers[] = {
    ReadWriteRow("Value", VT_I4, &ZjTestObject::GetValue, &ZjTestObject::SetValue),
    ReadOnlyRow("Name", &ZjTestObject::GetName),
    MethodRow("Add", {2, 2, {VT_I4, VT_I4}}, &ZjTestObject::Add),  // -> I4
    ReadOnlyRow("Child", &ZjTestObject::GetChild, WrapTestObject),
    ReadOnlyRow("Missing", &ZjTestObject::Fail, WrapTestObject),
    ReadOnlyRow("Broken", &ZjTestObject::Fail),
    // BSTR tag -> VARIANT (the test's hook, host thread)
    MethodRow("Host", {1, 1, {VT_BSTR}}, &ZjTestObject::RunHook),
    // VARIANT (kept as text, host thread)
    MethodRow("Record", {1, 1}, &ZjTestObject::Record),
    // BSTR tag -> ZjTestObject (the test's hook gives the VARIANT)
    MethodRow("HostObject", {1, 1, {VT_BSTR}}, &ZjTestObject::RunHook, WrapTestObject),
};

ZjTestObject::ZjTestObject(IUnknown* object) : ZJSTableWrapper(object, kMembers) {}

TestObject* ZjTestObject::HostCall() {
  IUnknown* held = GetInterface();
  TestObject* typed = nullptr;
  if (held == nullptr || FAILED(held->QueryInterface(IID_ITestObject, reinterpret_cast<void**>(&typed)))) {
    return nullptr;
  }
  // The reference from QueryInterface is dropped at once, so callers get a borrowed pointer and
  // must not release it.
  typed->Release();
  typed->CountHostCall();
  return typed;
}

void ZjTestObject::GetValue(VARIANT* result) {
  if (TestObject* object = HostCall()) make_variant::I4(object->value()).MoveInto(result);
}

void ZjTestObject::SetValue(const VARIANT& value) {
  // Reads lVal without checking vt, relying on the VT_I4 in the member's row.
  if (TestObject* object = HostCall()) object->set_value(value.lVal);
}

void ZjTestObject::GetName(VARIANT* result) {
  TestObject* object = HostCall();
  if (object == nullptr) return;
  const QString text = object->name();
  // utf16() points into the local text, which must therefore live until this call returns.
  SetVariantString(result, reinterpret_cast<const WCHAR*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

void ZjTestObject::Add(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  if (HostCall() != nullptr) make_variant::I4(args[0].lVal + args[1].lVal).MoveInto(result);
}

void ZjTestObject::GetChild(VARIANT* result) {
  if (TestObject* object = HostCall()) SetVariantUnknown(result, object->child());
}

// Counts the host call and leaves the result untouched.
void ZjTestObject::Fail(VARIANT*) { HostCall(); }

void ZjTestObject::RunHook(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  if (TestObject* object = HostCall()) {
    object->RunHostHook(QString::fromUtf16(args[0].bstrVal, SysStringLen(args[0].bstrVal)), result);
  }
}

void ZjTestObject::Record(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  if (TestObject* object = HostCall()) object->Record(StringOf(args[0]));
}

CefRefPtr<ZJSCefV8Handler>& ZjTestObject::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

void WrapTestObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer) { WrapObject<ZjTestObject>(out, host_pointer); }

}  // namespace bridge_test
