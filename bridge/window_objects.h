// The objects every page gets on its window: ApiEvent, PluginStorage and
// ORBCloudService. Each factory has the WrapFactoryFn form and makes a new
// script object for the page whose context is current.
#pragma once

#include "engine/cef_v8.h"
#include "platform/com/unknown.h"

void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
void CreatePluginStorageObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
void CreateCloudServiceObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
