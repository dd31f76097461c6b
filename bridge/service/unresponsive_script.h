// What the host thread does when it has waited too long for the renderer
// thread: it asks the user whether to stop the script that keeps the renderer
// thread busy, and asks the engine to stop it if so.
#pragma once

#include <functional>

// Asks the user whether to stop the script; on OK the engine stops the
// script that runs when it next looks, if |still_stuck| (called on the
// renderer thread then) says the wait it held up has not ended meanwhile.
void OfferToStopScript(std::function<bool()> still_stuck);
