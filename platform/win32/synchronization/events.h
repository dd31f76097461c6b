// Event objects: auto-reset (a satisfied wait resets it, releasing one waiter)
// and manual-reset (stays signalled until ResetEvent, releasing every waiter).
#pragma once

#include "platform/win32/kernel/handles.h"
#include "platform/win32/types.h"

// Creates an unnamed event. Security attributes are ignored. Named events are
// refused: null with ERROR_NOT_SUPPORTED when `name` is not null.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);

// FALSE with ERROR_INVALID_HANDLE for a handle that is not an open event.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
