/*
 * Gives a page's script set, get, remove, clear and listing access to the in-memory store its
 * add-in's pages share. The row table checks and converts the arguments, then a handler on the
 * host thread fetches the store through BoundStorage and copies the value or answer into the
 * result. The first store found is kept in storage_, so later calls skip the lookup. Without a
 * store each handler returns with its result untouched.
 */
#include "bridge/storage/plugin_storage_object.h"

#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/storage/plugin_store_source.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/variant_holder.h"

namespace {

// Reads bstrVal without looking at vt, so the argument must already be a VT_BSTR, which
// kKeyPosition sees to. The length comes from the BSTR itself, so a key with an embedded NUL stays
// whole; a null BSTR counts as the empty key.
std::u16string KeyOf(const VARIANT& key) {
  return key.bstrVal ? std::u16string(key.bstrVal, SysStringLen(key.bstrVal)) : std::u16string();
}

bool HasValue(const VARIANT& value) { return value.vt != VT_EMPTY; }

// A key position: a value with a string form, made a string in place.
constexpr ArgumentType kKeyPosition = CoercedIf(VT_BSTR, HasValue);

}  // namespace

// setItem gives a type for its first argument only; the value at the second place is stored with
// whatever type it arrives in.
const MemberRow ZjPluginStorage::kMembers[] = {
    MethodRow("setItem", {2, 2, {kKeyPosition}}, &ZjPluginStorage::SetItem),        // key, value -> true
    MethodRow("getItem", {1, 1, {kKeyPosition}}, &ZjPluginStorage::GetItem),        // key -> value, or nothing
    MethodRow("removeItem", {1, 1, {kKeyPosition}}, &ZjPluginStorage::RemoveItem),  // key -> whether it was there
    MethodRow("clear", {0, 0}, &ZjPluginStorage::Clear),                            // -> true
    ReadOnlyRow("length", &ZjPluginStorage::GetLength),                             // number of keys
    MethodRow("key", {1, 1}, &ZjPluginStorage::Key),  // index -> the key at that index in key order, or nothing
};

ZjPluginStorage::ZjPluginStorage() : ZJSTableWrapper(nullptr, kMembers) {}

CefRefPtr<ZJSCefV8Handler>& ZjPluginStorage::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateMemberTable(out, kClassName);
  return out;
}

ZPluginStorageImpl* ZjPluginStorage::BoundStorage() {
  // Only a store that was found is remembered: after a null lookup the next member call tries
  // again. Once bound, the shared reference keeps the store alive even if its ribbon lets go of
  // it.
  if (!storage_) {
    ZJSBrowsersSession* session = ServiceBrowsersSession();
    // A group whose ribbon is gone has no store to bind to.
    if (session) storage_ = FindPluginStore(session->CurrentGroup());
  }
  return storage_.get();
}

void ZjPluginStorage::SetItem(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return;
  storage->SetItem(KeyOf(args[0]), args[1]);
  SetVariantBool(result, VARIANT_TRUE);
}

void ZjPluginStorage::GetItem(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  // An absent key leaves the result untouched, just as a missing store does.
  if (ZPluginStorageImpl* storage = BoundStorage()) storage->GetItem(KeyOf(args[0]), result);
}

void ZjPluginStorage::RemoveItem(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return;
  SetVariantBool(result, storage->RemoveItem(KeyOf(args[0])) ? VARIANT_TRUE : VARIANT_FALSE);
}

void ZjPluginStorage::Clear(std::vector<VARIANT>&, VARIANT* result, CefString&) {
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return;
  storage->Clear();
  SetVariantBool(result, VARIANT_TRUE);
}

void ZjPluginStorage::GetLength(VARIANT* result) {
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return;
  make_variant::I4(static_cast<LONG>(storage->Length())).MoveInto(result);
}

void ZjPluginStorage::Key(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  ZPluginStorageImpl* storage = BoundStorage();
  if (storage == nullptr) return;
  // With two keys, indexes 0 and 1 give a key, while -1 and 2 leave the result unset. Setting a
  // new key or removing one can shift the indexes of the others.
  if (const auto key = storage->KeyAt(VariantToInt(&args[0]))) SetVariantString(result, key->data(), key->size());
}

void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown*) {
  CefRefPtr<ZjPluginStorage> storage = new ZjPluginStorage();
  storage->CreateObject(out);
}
