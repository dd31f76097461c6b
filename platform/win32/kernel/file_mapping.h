// Pagefile-backed file mappings on POSIX shared memory, shared by name
// between processes.
//
// Names: decimal digits only, at most 20 (anything else: ERROR_INVALID_NAME).
// Lifetime: a named mapping lives while its creating process holds a handle
// or a view of it; when that process closes the last one (or exits), the
// name is removed, so the mapping can no longer be opened by name, while
// views and handles that other processes hold keep working. (The original
// platform keeps the name while any process holds a handle; here only the
// creator's count, because nothing else outlives a process that crashed.)
#pragma once

#include "platform/win32/kernel/handles.h"
#include "platform/win32/types.h"

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD SEC_COMMIT = 0x08000000;

inline constexpr DWORD FILE_MAP_COPY = 0x0001;  // not supported
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Views start at multiples of this.
inline constexpr DWORD kAllocationGranularity = 0x10000;

// `file` must be INVALID_HANDLE_VALUE (pagefile-backed); `protect` is
// PAGE_READWRITE or PAGE_READONLY, optionally with SEC_COMMIT; the size must
// not be 0. The memory is reserved in full (ERROR_COMMITMENT_LIMIT when it
// cannot be). A null `name` makes a mapping that has no name. When a mapping
// of that name exists, the result is a new handle to it (with its own size)
// and GetLastError() is ERROR_ALREADY_EXISTS; else it is ERROR_SUCCESS.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name);

// FILE_MAP_READ, FILE_MAP_WRITE or FILE_MAP_ALL_ACCESS. Null with
// ERROR_FILE_NOT_FOUND when no mapping has that name. `inheritHandle` is
// ignored (there are no child processes to inherit it).
HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name);

// Maps `bytes` from the offset (0: up to the end of the mapping). The offset
// must be a multiple of kAllocationGranularity (ERROR_MAPPED_ALIGNMENT); a
// view that would reach past the mapping's size is refused
// (ERROR_ACCESS_DENIED), as is write access through a read-only handle.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow, SIZE_T bytes);

// `base` must be an address MapViewOfFile returned (else FALSE with
// ERROR_INVALID_ADDRESS).
BOOL UnmapViewOfFile(LPCVOID base);
