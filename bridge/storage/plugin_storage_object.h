// window.PluginStorage: a page's view of its add-in's key/value store
// (ZPluginStorageImpl). It binds to the store of the current page's add-in
// group at its first member access in a script run and stays bound; a page
// without a group never binds and its members do nothing.
//
//   0  setItem     method  key, value -> true
//   1  getItem     method  key -> the stored value, or nothing
//   2  removeItem  method  key -> whether the key was there
//   3  clear       method  -> true
//   4  length      get     number of keys
//   5  key         method  index -> the key at that index in key order, or nothing
//
// Keys are strings: a key is converted to one before the hand-over, and a
// key without a string form (no value, an object) is refused. Values are
// stored as the value conversion gives them, so an object is stored as its
// host object (a wrapper) or as no value (any other object), and reads back
// as null; numbers, booleans and strings read back as themselves.
#pragma once

#include <memory>
#include <vector>

#include "bridge/storage/plugin_storage.h"
#include "bridge/wrappers/js_api_base.h"

class ZjPluginStorage : public ZJSApiBase {
 public:
  static constexpr char kClassName[] = "ZjPluginStorage";

  enum MemberIndex : int {
    kSetItem = 0,
    kGetItem = 1,
    kRemoveItem = 2,
    kClear = 3,
    kLength = 4,
    kKey = 5,
  };

  ZjPluginStorage();

  bool GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result, CefString& exception) override;
  bool SetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* value, CefString& exception) override;
  bool CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args, VARIANT* result,
                  CefString& exception) override;
  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

  // The store of this page's add-in, bound on first use (host thread); null
  // when the current page has no group.
  ZPluginStorageImpl* BoundStorage();

 private:
  std::shared_ptr<ZPluginStorageImpl> storage_;
};

// A new window.PluginStorage for the page whose context is current
// (renderer thread); the script object owns the wrapper.
// The window's factory of that property, in the WrapFactoryFn form; the host
// pointer is not used.
void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
