// Requests of a page. Pages load from files only here, so there are no
// requests to hand over: the handler has no notifications. It exists so that
// clients can derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefRequestHandler : public virtual CefBase {};
