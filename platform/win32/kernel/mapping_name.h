// Internal: the shared-memory object behind a named file mapping. A mapping's
// name comes from outside (another process names the buffer it filled), so it
// is checked before it becomes part of an object name: only decimal digits,
// at most kMaxMappingNameLength of them. The object name is a fixed prefix,
// the user id (named objects are local to a user's session, as on the
// original platform) and those digits, so no name reaches another object or
// any path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/win32/types.h"

namespace win32_internal {

inline constexpr std::size_t kMaxMappingNameLength = 20;

// The shared-memory object name for a mapping name, or nothing when the name
// is not acceptable.
std::optional<std::string> SharedMemoryNameFor(LPCWSTR mappingName);

}  // namespace win32_internal
