// window.ApiEvent: the script object through which a page registers
// listeners of the host's application events, answers a cancellable event
// (Cancel) and redeems the arguments of a listener call
// (CreateApiEventArgObj). Every page gets one of its own.
//
//   0  AddApiEventListener     method  event name, listener -> none
//   1  RemoveApiEventListener  method  event name, listener -> none
//   2  Cancel                  get/set BOOL
//   3  CreateApiEventArgObj    method  token, kind -> wrapper or null
//
// A listener is a function (its name is taken) or a function name; Add
// takes only plain identifiers, since the name becomes the start of a
// script text. CreateApiEventArgObj runs on the renderer thread without a
// hand-over; the other members reach the event service on the host thread.
#pragma once

#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/member_table.h"

class ZJSApiEventV8Object : public ZJSApiBase {
 public:
  static constexpr char kClassName[] = "ZJSApiEventV8Object";

  enum MemberIndex : int {
    kAddApiEventListener = 0,
    kRemoveApiEventListener = 1,
    kCancel = 2,
    kCreateApiEventArgObj = 3,
  };

  ZJSApiEventV8Object();

  bool GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result, CefString& exception) override;
  bool SetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* value, CefString& exception) override;
  bool CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args, VARIANT* result,
                  CefString& exception) override;
  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;
};

// The member table of window.ApiEvent: serves CreateApiEventArgObj itself
// and hands every other method to the host thread like any wrapper's.
class ZJSApiEventV8ObjectHandler : public ZJSCefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;
};

// A new window.ApiEvent for the page whose context is current (renderer
// thread); the script object owns the wrapper. The window's factory of that
// property, in the WrapFactoryFn form; the host pointer is not used.
void CreateApiEventObject(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);
