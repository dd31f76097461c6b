// Reporting browsers' life to the host's listener (engine/engine_browsers.h).
#pragma once

#include "engine/engine_browsers.h"

namespace engine {

// UI thread.
void ReportBrowserEvent(const CefBrowserEvent& event);

}  // namespace engine
