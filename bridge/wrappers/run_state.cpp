/*
 * Holds one unowned pointer; the release store makes earlier writes visible to acquiring readers.
 */
#include "bridge/wrappers/run_state.h"

#include <atomic>

namespace {
std::atomic<RunState*> run_state{nullptr};
}  // namespace

RunState* GetRunState() { return run_state.load(std::memory_order_acquire); }

void SetRunState(RunState* state) { run_state.store(state, std::memory_order_release); }
