// Dynamic libraries.
//
// A name whose last component has no "." gets the suffix ".so", as the
// original platform adds ".dll"; a trailing "." means "no suffix" and is
// dropped. Backslashes are path separators. An absolute path is loaded as it
// is; any other name is looked for, in this order, relative to the folder of
// the running executable and relative to the current folder (the original
// platform's search order begins the same way; its system folders have no
// counterpart here).
#pragma once

#include "platform/win32/types.h"

// A module handle, or null with ERROR_MOD_NOT_FOUND. Loading a library that
// is loaded already gives the same handle and counts one more load.
HMODULE LoadLibraryW(LPCWSTR fileName);
// The same with a UTF-8 name.
HMODULE LoadLibraryA(LPCSTR fileName);

// The address of an exported symbol; null with ERROR_PROC_NOT_FOUND (also for
// an ordinal, which this platform's libraries do not have) or
// ERROR_INVALID_HANDLE.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Undoes one load; the library is unloaded with its last one.
BOOL FreeLibrary(HMODULE module);
