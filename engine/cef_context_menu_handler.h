// Context menus of a page. Pages are not drawn and take no input here, so no
// menu is ever shown: the handler has no notifications. It exists so that
// clients can derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefContextMenuHandler : public virtual CefBase {};
