#include "bridge/wrappers/script_call_task.h"

#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/com/variant_holder.h"

ScriptCallTask::ScriptCallTask(ScriptCallKind kind, ZJSApiBase* wrapper, const CefString& name,
                               CefRefPtr<CefV8Value>* object, const void* field4, const void* field5,
                               const void* field6) {
  fields_.reserve(7);
  fields_.push_back(make_variant::I4(static_cast<int>(kind)).Detach());
  AppendPointer(wrapper);
  fields_.push_back(make_variant::Str(name.c_str(), name.length()).Detach());
  AppendPointer(object);
  AppendPointer(field4);
  AppendPointer(field5);
  if (kind == ScriptCallKind::kCall) AppendPointer(field6);
}

ScriptCallTask::~ScriptCallTask() {
  for (VARIANT& field : fields_) VariantClear(&field);
}

ScriptCallTask ScriptCallTask::ForGet(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value>* object,
                                      VARIANT* result, CefString* exception) {
  return ScriptCallTask(ScriptCallKind::kGet, wrapper, name, object, result, exception, nullptr);
}

ScriptCallTask ScriptCallTask::ForSet(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value>* object,
                                      VARIANT* value, CefString* exception) {
  return ScriptCallTask(ScriptCallKind::kSet, wrapper, name, object, value, exception, nullptr);
}

ScriptCallTask ScriptCallTask::ForCall(ZJSApiBase* wrapper, const CefString& name, CefRefPtr<CefV8Value>* object,
                                       std::vector<VARIANT>* args, VARIANT* result, CefString* exception) {
  return ScriptCallTask(ScriptCallKind::kCall, wrapper, name, object, args, result, exception);
}

void ScriptCallTask::AppendPointer(const void* pointer) {
  const auto bits = reinterpret_cast<std::intptr_t>(pointer);
  if constexpr (sizeof(void*) == 8) {
    fields_.push_back(make_variant::I8(static_cast<LONGLONG>(bits)).Detach());
  } else {
    fields_.push_back(make_variant::I4(static_cast<LONG>(bits)).Detach());
  }
}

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

CefString ScriptCallTask::member_name() const {
  const VARIANT& name = fields_[kNameField];
  if (name.vt != VT_BSTR || name.bstrVal == nullptr) return CefString();
  return CefString(name.bstrVal, SysStringLen(name.bstrVal));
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
