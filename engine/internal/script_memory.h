// Keeping the renderer's script heap near what its pages really use.
//
// V8 keeps every script it compiled in its compilation cache until the
// script's code has aged over several collections; the longer the time
// between two collections, the more it keeps, and the next limit grows with
// what was kept. A host that runs many different texts (every event
// delivery, every ribbon callback is a text of its own) would see the heap
// grow for as long as it runs. So when the renderer thread is idle and the
// heap has grown to twice what the last full clean-up left (and by at least
// 16 MB), the engine has V8 free all it can, compiled scripts that only the
// cache holds among it. The cost, a few full collections, comes at most
// once per doubling.
#pragma once

#include <v8.h>

namespace engine {

// Renderer thread: starts watching |isolate|'s heap from its size now.
void StartWatchingScriptHeap(v8::Isolate* isolate);

// Renderer thread, when it is idle: the clean-up, when the heap has grown
// past its bound.
void CheckScriptHeap(v8::Isolate* isolate);

}  // namespace engine
