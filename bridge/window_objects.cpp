/*
 * Forwards three script object factories to the functions that build the objects, and ignores the
 * host pointer, so a null one changes nothing.
 */
#include "bridge/window_objects.h"

#include "bridge/api_event_object.h"
#include "bridge/cloud_service.h"
#include "bridge/plugin_storage_object.h"

void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown*) { CreateApiEventScriptObject(out); }

void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown*) { CreatePluginStorageScriptObject(out); }

void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown*) { CreateCloudServiceScriptObject(out); }
