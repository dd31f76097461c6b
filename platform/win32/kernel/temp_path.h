// The folder for temporary files.
#pragma once

#include "platform/win32/types.h"

// Copies the temporary folder (TMPDIR when set and not empty, else /tmp),
// ending in "/", with a terminating zero, and returns its length without the
// zero. When `bufferLength` is too small, copies nothing and returns the
// length the buffer needs, zero included.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
