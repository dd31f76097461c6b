// File dialogs of a page. Pages have no file inputs here, so no dialog is
// ever asked for: the handler has no notifications. It exists so that clients
// can derive from it and hand it out.
#pragma once

#include "engine/cef_ref_counted.h"

class CefDialogHandler : public virtual CefBase {};
