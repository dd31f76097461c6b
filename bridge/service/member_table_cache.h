// Each thread's last answers of the member-table registry: lookups come in
// bursts for the same few classes of the same page (every wrapper made,
// every member read on the host thread), and the registry's lock and maps
// cost more than the rest of such a lookup. An answer holds while the
// registry's generation is the one it was read at: dropping any page's
// tables starts a new generation.
#pragma once

#include <cstdint>
#include <string_view>

#include "bridge/wrappers/member_table.h"

namespace member_table_cache {

// The table of |class_name| in the page |browser_id| that this thread read
// in |generation|, or null.
CefRefPtr<ZJSCefV8Handler> Find(std::uint64_t generation, int browser_id, std::string_view class_name);
// Keeps |table| as this thread's answer; |generation| must have been read
// before the registry was.
void Store(std::uint64_t generation, int browser_id, std::string_view class_name, CefRefPtr<ZJSCefV8Handler> table);

}  // namespace member_table_cache
