// ZJSTaskPane: the script object over a custom task pane (_CustomTaskPane),
// as CreateTaskPane and GetTaskPane give it.
//
//   0  Visible       get/set BOOL (true when the object is no pane)
//   1  Delete        method  closes the pane and has its factory forget it
//   2  ID            get     the pane's id for GetTaskPane (0: no pane;
//                            no value once the pane is deleted)
//   3  Navigate      method  URL [, second text]
//   4  DockPosition  get/set I4
//   5  Width         get/set I4
//   6  Height        get/set I4
//
// The members run on the host thread and ask the held object for the pane
// interface at every call.
#pragma once

#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/wrap_factories.h"
#include "host/interfaces/task_pane_interfaces.h"

class ZJSTaskPane : public ZJSApiBase {
 public:
  static constexpr char kClassName[] = "ZJSTaskPane";
  using Interface = _CustomTaskPane;

  enum MemberIndex : int {
    kVisible = 0,
    kDelete = 1,
    kID = 2,
    kNavigate = 3,
    kDockPosition = 4,
    kWidth = 5,
    kHeight = 6,
  };

  explicit ZJSTaskPane(IUnknown* pane);

  bool GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result, CefString& exception) override;
  bool SetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* value, CefString& exception) override;
  bool CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args, VARIANT* result,
                  CefString& exception) override;
  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  _CustomTaskPane* QueryTypedInterface();
};

// WrapFactory<ZJSTaskPane> (instantiated beside the class) makes a new
// ZJSTaskPane over the host pane and its script object; null for null.
