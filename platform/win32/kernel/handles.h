// Closing handles of kernel objects (events, file mappings).
#pragma once

#include "platform/win32/types.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Closes one handle. The object goes away with its last handle (and, for a
// file mapping, its last view). FALSE with ERROR_INVALID_HANDLE for a value
// that names no open handle.
BOOL CloseHandle(HANDLE handle);
