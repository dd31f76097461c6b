// Hooks for tests of the engine and of code built on it.
#pragma once

#include <cstddef>

// Renderer thread only: runs a full garbage collection of the script
// engine, then releases at once the accessors and handlers of the objects
// and functions it collected (normally released as soon as the running task
// ends).
void CefEngineTestCollectGarbage();

// Renderer thread only: the script contexts the script engine holds now
// (one per frame that has a page, and those not yet collected).
int CefEngineTestNativeContextCount();

// Renderer thread only: the bytes the script heap's objects take now.
std::size_t CefEngineTestScriptHeapBytes();
