// MemberTableRegistry: the member tables of every page, one per browser id
// and class name, made on first use and dropped when the page's script
// state goes (its context is released or its browser closes) or the script
// engine stops. Any thread.
//
// Every drop starts a new generation: a table a thread looked up stays
// valid for as long as the generation and the browser it was looked up for
// stay the same (Key), so that lookups can be kept per thread
// (member_table_cache.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bridge/wrappers/member_table.h"
#include "engine/base/lock.h"

class MemberTableRegistry {
 public:
  // One page's tables, by class name.
  using Tables = std::unordered_map<std::string, CefRefPtr<ZJSCefV8Handler>>;
  // Makes a missing table.
  using Maker = ZJSCefV8Handler* (*)();

  // The table of |class_name| for |browser_id|, made by |make| when missing.
  // Returns |out|.
  CefRefPtr<ZJSCefV8Handler>& FindOrCreate(CefRefPtr<ZJSCefV8Handler>& out, int browser_id, std::string_view class_name,
                                           Maker make);

  // What identifies the tables looked up now for |browser_id|.
  std::uint64_t Key(int browser_id) const {
    return generation_.load(std::memory_order_acquire) << 32 | static_cast<std::uint32_t>(browser_id);
  }

  // Forgets the tables of one page, or of every page. The tables are
  // emptied, which breaks the cycle between each and its function objects.
  void Drop(int browser_id);
  void DropAll();

 private:
  std::map<int, Tables> tables_;
  base::Lock lock_;
  std::atomic<std::uint64_t> generation_{1};
};
