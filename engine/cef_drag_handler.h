// Dragging into a browser. Pages are not drawn and take no input here, so
// nothing is ever dragged: the handler has no notifications. It exists so
// that clients can derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefDragHandler : public virtual CefBase {};
