// The suite core library's fast allocator.
#pragma once

#include <cstddef>

void* _XFastAllocate(std::size_t bytes);
// |bytes| is the size that was allocated.
void _XFastDeallocate(void* memory, std::size_t bytes);

// For tests: blocks currently allocated.
int XFastLiveBlocks();
