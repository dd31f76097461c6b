/*
 * Builds the per-user object name of a mapping by copying its checked digits one by one.
 */
#include "platform/win32/kernel/mapping_name.h"

#include <unistd.h>

namespace win32_internal {

std::optional<std::string> SharedMemoryNameFor(LPCWSTR mappingName) {
  if (mappingName == nullptr) return std::nullopt;
  std::string digits;
  for (const WCHAR* c = mappingName; *c != u'\0'; ++c) {
    // Tested before the push: a twentieth digit passes, a twenty-first fails.
    if (*c < u'0' || *c > u'9' || digits.size() == kMaxMappingNameLength) return std::nullopt;
    digits.push_back(static_cast<char>(*c));
  }
  if (digits.empty()) return std::nullopt;
  return "/jspresapi-" + std::to_string(getuid()) + "-mapping-" + digits;
}

}  // namespace win32_internal
