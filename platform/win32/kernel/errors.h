// Per-thread last-error value and the error codes this layer reports.
#pragma once

#include "platform/win32/types.h"

// The value each thread starts with. CreateFileMappingW also sets it when it makes a new mapping,
// so that callers can tell this from opening an existing one.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
// Accompanies a valid handle from CreateFileMappingW, so it does not by itself mean that the call
// failed.
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD ERROR_INVALID_ADDRESS = 487;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
inline constexpr DWORD ERROR_MAPPED_ALIGNMENT = 1132;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_INVALID_ICON_HANDLE = 1414;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
// File mappings report this when the storage for the requested size cannot be reserved (ENOSPC or
// EFBIG).
inline constexpr DWORD ERROR_COMMITMENT_LIMIT = 1455;

// Read it right after the call of interest; a later call on the same thread may replace it.
DWORD GetLastError();
void SetLastError(DWORD errorCode);
