// For hosts that drive their pages from a script of their own (the sample
// host): waiting until the pages have nothing left to do now.
#pragma once

// Waits until the engine has nothing to do now (no task ready or running on
// its UI and renderer threads, no page timer due) and returns true, or
// returns false once |timeout_ms| milliseconds have passed; a timer due
// later does not count. Messages sent to the calling thread are delivered
// meanwhile, as PeekMessageW delivers them. Not on an engine thread.
bool CefEngineWaitUntilIdle(unsigned timeout_ms);
