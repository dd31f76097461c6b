// The members of a hand-written script object, each stated once as a row:
// its name, kind and argument rule, what wraps an object it returns, and the
// function that serves it. A class lists its rows in one constant array in
// dispatch-index order (a row's index is its position) and hands the array to
// ZJSTableWrapper (bridge/wrappers/table_wrapper.h):
//
//   const MemberRow ZjPluginStorage::kMembers[] = {
//       MethodRow("setItem", {2, 2, {kKeyPosition}}, &ZjPluginStorage::SetItem),
//       ...
//       ReadOnlyRow("length", &ZjPluginStorage::GetLength),
//   };
//
// Host-thread functions are member functions of the class; a method served
// on the renderer thread without a hand-over is a plain function.
#pragma once

#include <cstddef>
#include <vector>

#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/member_table.h"

struct MemberRow {
  using Getter = void (ZJSApiBase::*)(VARIANT* result);
  using Setter = void (ZJSApiBase::*)(const VARIANT& value);
  using Method = void (ZJSApiBase::*)(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  using RendererMethod = void (*)(const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval);

  // Null: a dispatch index that carries no member.
  const char* name = nullptr;
  MemberKind kind = MemberKind::kMethod;
  // Checked before a call or a write is handed to the host thread.
  ArgumentRule rule{};
  WrapFactoryFn factory = nullptr;
  Getter get = nullptr;
  Setter set = nullptr;
  Method call = nullptr;
  RendererMethod on_renderer = nullptr;
};

// The name of a row that the host names (the window's application function).
inline constexpr char kNamedByHost[] = "";

template <class Object>
constexpr MemberRow MethodRow(const char* name, ArgumentRule rule,
                              void (Object::*call)(std::vector<VARIANT>&, VARIANT*, CefString&),
                              WrapFactoryFn factory = nullptr) {
  MemberRow row{name, MemberKind::kMethod, rule, factory};
  row.call = static_cast<MemberRow::Method>(call);
  return row;
}

// A method the renderer thread serves itself, inside or outside a run.
constexpr MemberRow RendererMethodRow(const char* name, MemberRow::RendererMethod serve) {
  MemberRow row{name, MemberKind::kMethod};
  row.on_renderer = serve;
  return row;
}

template <class Object>
constexpr MemberRow ReadOnlyRow(const char* name, void (Object::*get)(VARIANT*), WrapFactoryFn factory = nullptr) {
  MemberRow row{name, MemberKind::kReadOnly, {}, factory};
  row.get = static_cast<MemberRow::Getter>(get);
  return row;
}

// A property whose reads give nothing (an object published by other means).
constexpr MemberRow ReadOnlyRow(const char* name, std::nullptr_t, WrapFactoryFn factory = nullptr) {
  return MemberRow{name, MemberKind::kReadOnly, {}, factory};
}

// A property written with one value of |value_type|.
template <class Object>
constexpr MemberRow ReadWriteRow(const char* name, ArgumentType value_type, void (Object::*get)(VARIANT*),
                                 void (Object::*set)(const VARIANT&)) {
  MemberRow row{name, MemberKind::kReadWrite, {1, 1, {value_type}}};
  row.get = static_cast<MemberRow::Getter>(get);
  row.set = static_cast<MemberRow::Setter>(set);
  return row;
}

constexpr MemberRow UnnamedRow() { return MemberRow{}; }
