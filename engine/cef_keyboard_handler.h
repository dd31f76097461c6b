// Keyboard events of a browser. Pages take no input here, so there are none:
// the handler has no notifications. It exists so that clients can derive from
// it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefKeyboardHandler : public virtual CefBase {};
