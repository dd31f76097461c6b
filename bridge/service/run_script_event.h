// Posting a script text to the host application as a run-script event
// (kRunScriptEvent). The host's handler hands it back to the service's
// ExecuteScript on the host thread. Callable on any thread.
#pragma once

#include <QString>

void PostRunScriptEvent(const QString& text, int browser_id);
