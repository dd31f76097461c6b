// A request context groups browsers that share storage. This engine keeps
// no storage: every browser uses the global context, so callers pass null.
#pragma once

#include "engine/cef_ref_counted.h"

class CefRequestContext : public virtual CefBase {};
