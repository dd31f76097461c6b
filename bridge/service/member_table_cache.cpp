#include "bridge/service/member_table_cache.h"

#include <array>
#include <string>

namespace member_table_cache {
namespace {

struct Answer {
  std::uint64_t generation = 0;  // 0: none
  int browser_id = 0;
  const char* asked_with = nullptr;  // the text the name was given in
  std::string class_name;
  CefRefPtr<ZJSCefV8Handler> table;
};

// Class names are mostly the constants of their classes: the address picks
// the slot, the text decides.
constexpr std::size_t kSlots = 32;
thread_local std::array<Answer, kSlots> t_answers;

Answer& SlotOf(std::string_view class_name) {
  return t_answers[(reinterpret_cast<std::uintptr_t>(class_name.data()) >> 4) % kSlots];
}

}  // namespace

CefRefPtr<ZJSCefV8Handler> Find(std::uint64_t generation, int browser_id, std::string_view class_name) {
  const Answer& answer = SlotOf(class_name);
  if (answer.generation != generation || answer.browser_id != browser_id) return nullptr;
  // The same constant as last time, or the same text.
  if (answer.asked_with != class_name.data() || answer.class_name.size() != class_name.size()) {
    if (answer.class_name != class_name) return nullptr;
  }
  return answer.table;
}

void Store(std::uint64_t generation, int browser_id, std::string_view class_name, CefRefPtr<ZJSCefV8Handler> table) {
  Answer& answer = SlotOf(class_name);
  answer.generation = generation;
  answer.browser_id = browser_id;
  answer.asked_with = class_name.data();
  answer.class_name.assign(class_name);
  answer.table = std::move(table);
}

}  // namespace member_table_cache
