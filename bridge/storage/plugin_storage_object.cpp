#include "bridge/storage/plugin_storage_object.h"

#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/storage/plugin_store_source.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/variant_helpers.h"

namespace {

std::u16string KeyOf(const VARIANT& key) {
  return key.bstrVal ? std::u16string(key.bstrVal, SysStringLen(key.bstrVal)) : std::u16string();
}

bool HasValue(const VARIANT& value) { return value.vt != VT_EMPTY; }

// A key position: a value with a string form, made a string in place.
constexpr ArgumentType kKeyPosition = CoercedIf(VT_BSTR, HasValue);

}  // namespace

ZjPluginStorage::ZjPluginStorage() : ZJSApiBase(nullptr) {}

CefRefPtr<CefV8Value>& ZjPluginStorage::CreateObject(CefRefPtr<CefV8Value>& out) {
  if (GetMemberCount() == 0) {
    RegisterMember("setItem", MemberKind::kMethod, kSetItem, nullptr);
    RegisterMember("getItem", MemberKind::kMethod, kGetItem, nullptr);
    RegisterMember("removeItem", MemberKind::kMethod, kRemoveItem, nullptr);
    RegisterMember("clear", MemberKind::kMethod, kClear, nullptr);
    RegisterMember("length", MemberKind::kReadOnly, kLength, nullptr);
    RegisterMember("key", MemberKind::kMethod, kKey, nullptr);
  }
  return ZJSApiBase::CreateObject(out);
}

CefRefPtr<ZJSCefV8Handler>& ZjPluginStorage::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

bool ZjPluginStorage::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  bool accepted = false;
  switch (GetMemberIndex(name)) {
    case kSetItem:
      accepted = ArgsMatch(args, 2, 2, {kKeyPosition});
      break;
    case kGetItem:
    case kRemoveItem:
      accepted = ArgsMatch(args, 1, 1, {kKeyPosition});
      break;
    case kClear:
      accepted = ArgsMatch(args, 0, 0, {});
      break;
    case kKey:
      accepted = ArgsMatch(args, 1, 1, {});
      break;
    default:
      break;
  }
  if (!accepted) RefuseArguments(exception);
  return accepted;
}

ZPluginStorageImpl* ZjPluginStorage::BoundStorage() {
  if (!storage_) {
    ZJSApiService* service = GetService();
    ZJSBrowsersSession* session = service ? service->GetBrowsersSession() : nullptr;
    // A group whose ribbon is gone has no store to bind to.
    if (session) storage_ = FindPluginStore(session->CurrentGroup());
  }
  return storage_.get();
}

bool ZjPluginStorage::GetProperty(const CefString& name, CefRefPtr<CefV8Value>, VARIANT* result, CefString&) {
  if (GetMemberIndex(name) != kLength) return true;
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return true;
  VariantClear(result);
  result->vt = VT_I4;
  result->lVal = static_cast<LONG>(storage->Length());
  return true;
}

bool ZjPluginStorage::SetProperty(const CefString&, CefRefPtr<CefV8Value>, VARIANT*, CefString&) { return true; }

bool ZjPluginStorage::CallMethod(const CefString& name, CefRefPtr<CefV8Value>, std::vector<VARIANT>& args,
                                 VARIANT* result, CefString&) {
  const int index = GetMemberIndex(name);
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return true;
  switch (index) {
    case kSetItem:
      storage->SetItem(KeyOf(args[0]), args[1]);
      SetVariantBool(result, VARIANT_TRUE);
      break;
    case kGetItem:
      storage->GetItem(KeyOf(args[0]), result);
      break;
    case kRemoveItem:
      SetVariantBool(result, storage->RemoveItem(KeyOf(args[0])) ? VARIANT_TRUE : VARIANT_FALSE);
      break;
    case kClear:
      storage->Clear();
      SetVariantBool(result, VARIANT_TRUE);
      break;
    case kKey:
      if (const auto key = storage->KeyAt(VariantToInt(&args[0]))) SetVariantString(result, key->data(), key->size());
      break;
    default:
      break;
  }
  return true;
}

void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown*) {
  CefRefPtr<ZjPluginStorage> storage = new ZjPluginStorage();
  storage->CreateObject(out);
}
