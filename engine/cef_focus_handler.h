// Focus changes of a browser. Pages take no input here, so focus never
// changes: the handler has no notifications. It exists so that clients can
// derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefFocusHandler : public virtual CefBase {};
