#include "bridge/wrappers/script_call_task.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/variant_holder.h"

namespace {

// The BSTRs of member names, one per name and thread for the life of the
// thread: names are those of the wrapper classes' members.
class MemberNameTexts {
 public:
  ~MemberNameTexts() {
    for (auto& [name, text] : texts_) SysFreeString(text);
  }
  BSTR Of(const CefString& name) {
    auto [it, added] = texts_.try_emplace(name.str(), nullptr);
    if (added) it->second = SysAllocStringLen(name.c_str(), static_cast<UINT>(name.length()));
    return it->second;
  }

 private:
  std::unordered_map<std::u16string, BSTR> texts_;
};

// Member names mostly come from the engine's records of the properties and
// methods, whose texts stay at one address: a small cache by that address
// answers them without hashing the text, which it compares to be sure.
BSTR MemberNameText(const CefString& name) {
  struct Recent {
    const char16_t* text = nullptr;
    BSTR bstr = nullptr;
  };
  constexpr std::size_t kRecentSlots = 64;
  thread_local std::array<Recent, kRecentSlots> recent;
  thread_local MemberNameTexts texts;
  const char16_t* const text = name.c_str();
  const std::size_t length = name.length();
  Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(text) >> 3) % kRecentSlots];
  if (slot.text == text && SysStringLen(slot.bstr) == length &&
      std::char_traits<char16_t>::compare(slot.bstr, text, length) == 0) {
    return slot.bstr;
  }
  slot = Recent{text, texts.Of(name)};
  return slot.bstr;
}

// The reading thread's copy of each name it was handed, by the BSTR that
// carried it, so that a request copies no text. A BSTR freed with its
// thread's texts and made again at the same address for another name is
// told by its text.
std::unordered_map<BSTR, CefString>& CarriedNames() {
  thread_local std::unordered_map<BSTR, CefString> names;
  return names;
}

// The same few names come again and again: a small cache by the text's
// address answers them without hashing (the copy is compared all the same).
struct RecentName {
  BSTR text = nullptr;
  const CefString* name = nullptr;  // in CarriedNames()
};
constexpr std::size_t kRecentNameSlots = 64;
std::array<RecentName, kRecentNameSlots>& RecentNames() {
  thread_local std::array<RecentName, kRecentNameSlots> recent;
  return recent;
}

const CefString& NameCarriedBy(BSTR text) {
  const UINT length = SysStringLen(text);
  RecentName& slot = RecentNames()[(reinterpret_cast<std::uintptr_t>(text) >> 3) % kRecentNameSlots];
  if (slot.text == text && slot.name->length() == length &&
      std::char_traits<char16_t>::compare(slot.name->c_str(), text, length) == 0) {
    return *slot.name;
  }
  CefString& name = CarriedNames()[text];
  if (name.length() != length || std::char_traits<char16_t>::compare(name.c_str(), text, length) != 0) {
    name = CefString(text, length);
  }
  slot = RecentName{text, &name};
  return name;
}

}  // namespace

namespace {

// The renderer thread's tasks, one per depth of requests in flight, kept for
// the thread's life at addresses that never move.
struct RendererTasks {
  std::deque<ScriptCallTask> tasks;
  std::size_t in_flight = 0;
};

RendererTasks& Tasks() {
  thread_local RendererTasks tasks;
  return tasks;
}

}  // namespace

ScriptCallTask::Request::Request() {
  RendererTasks& tasks = Tasks();
  if (tasks.in_flight == tasks.tasks.size()) tasks.tasks.emplace_back();
  task_ = &tasks.tasks[tasks.in_flight++];
}

ScriptCallTask::Request::~Request() {
  VariantClear(task_->result());
  --Tasks().in_flight;
}

ScriptCallTask::ScriptCallTask() {
  for (VARIANT& field : fields_) VariantInit(&field);
}

// The fields own nothing (the name is not the task's).
ScriptCallTask::~ScriptCallTask() = default;

void ScriptCallTask::SetGet(ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object,
                            CefString* exception) {
  Set(ScriptCallKind::kGet, wrapper, name, object, nullptr, exception);
}

void ScriptCallTask::SetSet(ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object,
                            VARIANT* value, CefString* exception) {
  Set(ScriptCallKind::kSet, wrapper, name, object, value, exception);
}

void ScriptCallTask::SetCall(ZJSApiBase* wrapper, const CefString& name, const CefRefPtr<CefV8Value>& object,
                             std::vector<VARIANT>* args, CefString* exception) {
  Set(ScriptCallKind::kCall, wrapper, name, object, args, exception);
}

void ScriptCallTask::Set(ScriptCallKind kind, ZJSApiBase* wrapper, const CefString& name,
                         const CefRefPtr<CefV8Value>& object, const void* operand, CefString* exception) {
  SetKind(kind);
  SetPointer(kWrapperField, wrapper);
  SetName(MemberNameText(name));
  SetPointer(kObjectField, &object);
  switch (kind) {
    case ScriptCallKind::kGet:
      SetPointer(4, result_.get());
      SetPointer(5, exception);
      break;
    case ScriptCallKind::kSet:
      SetPointer(4, operand);
      SetPointer(5, exception);
      break;
    case ScriptCallKind::kCall:
      SetPointer(4, operand);
      SetPointer(5, result_.get());
      SetPointer(6, exception);
      break;
  }
  const std::uint8_t count = kind == ScriptCallKind::kCall ? 7 : 6;
  if (field_count_ != count) field_count_ = count;
}

void ScriptCallTask::SetKind(ScriptCallKind kind) {
  VARIANT& field = fields_[kKindField];
  const LONG value = static_cast<LONG>(kind);
  if (field.vt == VT_I4 && field.lVal == value) return;
  field.vt = VT_I4;
  field.lVal = value;
}

void ScriptCallTask::SetName(BSTR text) {
  VARIANT& field = fields_[kNameField];
  if (field.vt == VT_BSTR && field.bstrVal == text) return;
  field.vt = VT_BSTR;
  field.bstrVal = text;
}

void ScriptCallTask::SetPointer(int index, const void* pointer) {
  VARIANT& field = fields_[index];
  if (field.vt == kPointerVarType && PointerAt(index) == pointer) return;
  const auto bits = reinterpret_cast<std::intptr_t>(pointer);
  field.vt = kPointerVarType;
  if constexpr (sizeof(void*) == 8) {
    field.llVal = static_cast<LONGLONG>(bits);
  } else {
    field.lVal = static_cast<LONG>(bits);
  }
}

void ScriptCallTask::ForgetCarriedNames() {
  RecentNames() = {};
  std::unordered_map<BSTR, CefString>().swap(CarriedNames());
}

int ScriptCallTask::CarriedNameCount() { return static_cast<int>(CarriedNames().size()); }

void* ScriptCallTask::PointerAt(std::size_t index) const {
  if (index >= fields_.size() || fields_[index].vt != kPointerVarType) return nullptr;
  if constexpr (sizeof(void*) == 8) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fields_[index].llVal));
  } else {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fields_[index].lVal));
  }
}

int ScriptCallTask::kind() const { return fields_[kKindField].vt == VT_I4 ? fields_[kKindField].lVal : -1; }

ZJSApiBase* ScriptCallTask::wrapper() const { return static_cast<ZJSApiBase*>(PointerAt(kWrapperField)); }

const CefString& ScriptCallTask::member_name() const {
  static const CefString kNoName;
  const VARIANT& name = fields_[kNameField];
  if (name.vt != VT_BSTR || name.bstrVal == nullptr) return kNoName;
  return NameCarriedBy(name.bstrVal);
}

const CefRefPtr<CefV8Value>* ScriptCallTask::object() const {
  return static_cast<const CefRefPtr<CefV8Value>*>(PointerAt(kObjectField));
}

VARIANT* ScriptCallTask::variant_operand() const { return static_cast<VARIANT*>(PointerAt(4)); }

std::vector<VARIANT>* ScriptCallTask::call_arguments() const {
  return static_cast<std::vector<VARIANT>*>(PointerAt(4));
}

VARIANT* ScriptCallTask::call_result() const { return static_cast<VARIANT*>(PointerAt(5)); }

CefString* ScriptCallTask::exception() const {
  return static_cast<CefString*>(PointerAt(kind() == static_cast<int>(ScriptCallKind::kCall) ? 6 : 5));
}
