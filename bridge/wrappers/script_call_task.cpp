#include "bridge/wrappers/script_call_task.h"

#include <array>
#include <cstdint>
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

// The fields are written in place: they own nothing (the name's text is the
// thread's), so they need no VARIANT of their own.
void SetI4(VARIANT& field, LONG value) {
  field.vt = VT_I4;
  field.lVal = value;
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

ScriptCallTask::ScriptCallTask(ScriptCallKind kind, ZJSApiBase* wrapper, const CefString& name,
                               CefRefPtr<CefV8Value> object, const void* operand, CefString* exception)
    : object_(std::move(object)) {
  SetI4(fields_[field_count_++], static_cast<int>(kind));
  AppendPointer(wrapper);
  VARIANT& text = fields_[field_count_++];
  text.vt = VT_BSTR;
  text.bstrVal = MemberNameText(name);
  AppendPointer(&object_);
  switch (kind) {
    case ScriptCallKind::kGet:
      AppendPointer(result_.get());
      AppendPointer(exception);
      break;
    case ScriptCallKind::kSet:
      AppendPointer(operand);
      AppendPointer(exception);
      break;
    case ScriptCallKind::kCall:
      AppendPointer(operand);
      AppendPointer(result_.get());
      AppendPointer(exception);
      break;
  }
}

// The other fields are integers; the name is not the task's.
ScriptCallTask::~ScriptCallTask() = default;

// Each is made in place where its caller keeps it (never copied): the
// record points into the task.
ScriptCallTask ScriptCallTask::ForGet(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                                      CefString* exception) {
  return ScriptCallTask(ScriptCallKind::kGet, wrapper, name, std::move(object), nullptr, exception);
}

ScriptCallTask ScriptCallTask::ForSet(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                                      VARIANT* value, CefString* exception) {
  return ScriptCallTask(ScriptCallKind::kSet, wrapper, name, std::move(object), value, exception);
}

ScriptCallTask ScriptCallTask::ForCall(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value> object,
                                       std::vector<VARIANT>* args, CefString* exception) {
  return ScriptCallTask(ScriptCallKind::kCall, wrapper, name, std::move(object), args, exception);
}

void ScriptCallTask::ForgetCarriedNames() {
  RecentNames() = {};
  std::unordered_map<BSTR, CefString>().swap(CarriedNames());
}

int ScriptCallTask::CarriedNameCount() { return static_cast<int>(CarriedNames().size()); }

void ScriptCallTask::AppendPointer(const void* pointer) {
  const auto bits = reinterpret_cast<std::intptr_t>(pointer);
  VARIANT& field = fields_[field_count_++];
  field.vt = kPointerVarType;
  if constexpr (sizeof(void*) == 8) {
    field.llVal = static_cast<LONGLONG>(bits);
  } else {
    field.lVal = static_cast<LONG>(bits);
  }
}

void* ScriptCallTask::PointerAt(std::size_t index) const {
  if (index >= field_count_ || fields_[index].vt != kPointerVarType) return nullptr;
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

CefRefPtr<CefV8Value>* ScriptCallTask::object() const {
  return static_cast<CefRefPtr<CefV8Value>*>(PointerAt(kObjectField));
}

VARIANT* ScriptCallTask::variant_operand() const { return static_cast<VARIANT*>(PointerAt(4)); }

std::vector<VARIANT>* ScriptCallTask::call_arguments() const {
  return static_cast<std::vector<VARIANT>*>(PointerAt(4));
}

VARIANT* ScriptCallTask::call_result() const { return static_cast<VARIANT*>(PointerAt(5)); }

CefString* ScriptCallTask::exception() const {
  return static_cast<CefString*>(PointerAt(kind() == static_cast<int>(ScriptCallKind::kCall) ? 6 : 5));
}
