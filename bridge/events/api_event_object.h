// window.ApiEvent: the script object through which a page registers
// listeners of the host's application events, answers a cancellable event
// (Cancel) and redeems the arguments of a listener call
// (CreateApiEventArgObj). Every page gets one of its own.
//
// A listener is a function (its name is taken) or a function name; Add
// takes only plain identifiers, since the name becomes the start of a
// script text. CreateApiEventArgObj runs on the renderer thread without a
// hand-over; the other members reach the event service on the host thread.
#pragma once

#include <vector>

#include "bridge/wrappers/table_wrapper.h"

class ZJSApiEventV8Object : public ZJSTableWrapper {
 public:
  static constexpr char kClassName[] = "ZJSApiEventV8Object";

  ZJSApiEventV8Object();

  // A table that serves CreateApiEventArgObj on the renderer thread.
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  // The members by dispatch index (api_event_object.cpp).
  static const MemberRow kMembers[];

  // Host thread.
  void AddListener(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void RemoveListener(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetCancel(VARIANT* result);
  void SetCancel(const VARIANT& value);
  // Renderer thread.
  static void CreateEventArgObject(const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval);
};

// A new window.ApiEvent for the page whose context is current (renderer
// thread); the script object owns the wrapper. The window's factory of that
// property, in the WrapFactoryFn form; the host pointer is not used.
void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
