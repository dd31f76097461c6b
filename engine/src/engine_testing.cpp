#include "engine/engine_testing.h"

#include "engine/internal/script_engine.h"

void CefEngineTestCollectGarbage() { engine::CollectGarbageNow(); }
