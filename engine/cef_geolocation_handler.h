// Geolocation permission requests. Pages have no geolocation here, so none is
// asked for: the handler has no notifications. It exists so that clients can
// derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefGeolocationHandler : public virtual CefBase {};
