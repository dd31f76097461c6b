// Identifiers of the calling thread and process.
#pragma once

#include "platform/win32/types.h"

// The system's thread id: unique among live threads of the machine, like the
// original platform's thread ids.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
