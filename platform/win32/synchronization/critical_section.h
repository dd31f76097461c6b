// Critical sections: recursive locks of one process. A thread that finds the
// section taken spins up to the section's spin count, then sleeps.
#pragma once

#include "platform/win32/types.h"

// The layout is this layer's own; code treats the record as opaque.
struct CRITICAL_SECTION {
  DWORD lockWord;       // 0 free, 1 taken, 2 taken with sleepers
  LONG recursionCount;  // entries of the owning thread
  DWORD owningThread;   // thread id of the owner, 0 when free
  DWORD spinCount;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);  // spin count 0
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
// Leaving a section the calling thread does not own does nothing.
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
