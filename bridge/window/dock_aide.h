// The office-automation add-in. When it is installed, its library
// "addons/dockaide/dockaide" (with the platform's library suffix, in the
// host application's folder) exports GetDockAide, which takes the host object
// and returns the add-in's object or null. Every page gets the object's
// script value as the read-only window.DockAide.
#pragma once

#include "engine/cef_v8.h"

struct IZJSApiHost;

// The add-in's object. Renderer thread, inside the page's context.
struct IDockAide {
  // Fills |value| with the script value the page gets as window.DockAide.
  virtual void GetScriptObject(CefRefPtr<CefV8Value>& value) = 0;
};

// The library's export (C linkage): the host object in, the add-in's object
// (kept by the caller for good) or null out.
using GetDockAideFunction = IDockAide* (*)(IZJSApiHost* host);

inline constexpr char kDockAideLibrary[] = "addons/dockaide/dockaide";
inline constexpr char kDockAideExport[] = "GetDockAide";

// The add-in's object once its export has returned one; until then every
// call loads the library and calls the export again, and gives null when
// the library does not load, lacks the export or the export gives null.
// Renderer thread (page set-up).
IDockAide* LoadDockAideObject(IZJSApiHost* host);
