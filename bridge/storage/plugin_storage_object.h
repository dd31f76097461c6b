// window.PluginStorage: a page's view of its add-in's key/value store
// (ZPluginStorageImpl). It binds to the store of the current page's add-in
// group at its first member access in a script run and stays bound; a page
// without a group never binds and its members do nothing.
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
#include "bridge/wrappers/table_wrapper.h"

class ZjPluginStorage : public ZJSTableWrapper {
 public:
  static constexpr char kClassName[] = "ZjPluginStorage";

  ZjPluginStorage();

  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

  // The store of this page's add-in, bound on first use (host thread); null
  // when the current page has no group.
  ZPluginStorageImpl* BoundStorage();

 private:
  // The members by dispatch index (plugin_storage_object.cpp).
  static const MemberRow kMembers[];

  // Host thread.
  void SetItem(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetItem(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void RemoveItem(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void Clear(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetLength(VARIANT* result);
  void Key(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);

  std::shared_ptr<ZPluginStorageImpl> storage_;
};

// A new window.PluginStorage for the page whose context is current
// (renderer thread); the script object owns the wrapper.
// The window's factory of that property, in the WrapFactoryFn form; the host
// pointer is not used.
void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
