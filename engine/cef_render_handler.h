// Off-screen painting. Browsers are never painted here, so there is nothing
// to paint: the handler has no notifications. It exists so that clients can
// derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefRenderHandler : public virtual CefBase {};
