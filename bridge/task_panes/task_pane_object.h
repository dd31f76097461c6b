// ZJSTaskPane: the script object over a custom task pane (_CustomTaskPane),
// as CreateTaskPane and GetTaskPane give it.
//
// The members run on the host thread and ask the held object for the pane
// interface at every call.
#pragma once

#include <vector>

#include "bridge/wrappers/table_wrapper.h"
#include "bridge/wrappers/wrap_factories.h"
#include "host/interfaces/task_pane_interfaces.h"

class ZJSTaskPane : public ZJSTableWrapper {
 public:
  static constexpr char kClassName[] = "ZJSTaskPane";
  using Interface = _CustomTaskPane;

  explicit ZJSTaskPane(IUnknown* pane);

  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  // The members by dispatch index (task_pane_object.cpp).
  static const MemberRow kMembers[];

  _CustomTaskPane* QueryTypedInterface();

  // Host thread.
  void GetVisible(VARIANT* result);
  void SetVisible(const VARIANT& value);
  void Delete(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetID(VARIANT* result);
  void Navigate(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetDockPosition(VARIANT* result);
  void SetDockPosition(const VARIANT& value);
  void GetWidth(VARIANT* result);
  void SetWidth(const VARIANT& value);
  void GetHeight(VARIANT* result);
  void SetHeight(const VARIANT& value);
  // A size the pane gives through |read|; nothing without a pane.
  void GetSize(VARIANT* result, HRESULT (_CustomTaskPane::*read)(LONG*));
};

// WrapFactory<ZJSTaskPane> (instantiated beside the class) makes a new
// ZJSTaskPane over the host pane and its script object; null for null.
