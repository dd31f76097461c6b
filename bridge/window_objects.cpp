#include "bridge/window_objects.h"

// Each page gets its own objects. They carry no members yet: the event
// listeners, the storage and the account are served by their own services.
namespace {

void CreatePlainObject(CefRefPtr<CefV8Value>& out) { out = CefV8Value::CreateObject(nullptr); }

}  // namespace

void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown*) { CreatePlainObject(out); }

void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown*) { CreatePlainObject(out); }

void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown*) { CreatePlainObject(out); }
