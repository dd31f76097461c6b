// ZJSTableWrapper: the base of the hand-written script objects, whose members
// are one table of rows (bridge/wrappers/member_rows.h). It registers the
// named rows in the class's member table of the page, checks a write's or a
// call's arguments by the row's rule (renderer thread) and serves a get, a
// set or a call by the row's function (host thread). A read-only row takes
// no arguments; a name that is no row's, or a row without the function
// asked for, does nothing.
//
// ZJSTableHandler: the member table of a class with rows that the renderer
// thread serves itself; every other method is handed over as usual.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/member_rows.h"
#include "bridge/wrappers/member_table.h"

class ZJSTableWrapper : public ZJSApiBase {
 public:
  bool GetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* result,
                   CefString& exception) override;
  bool SetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* value,
                   CefString& exception) override;
  bool CallMethod(const CefString& name, const CefRefPtr<CefV8Value>& object, std::vector<VARIANT>& args,
                  VARIANT* result, CefString& exception) override;
  // Registers the rows once per page, then makes the script object.
  CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;

 protected:
  // |rows| (the class's constant array) outlives every wrapper.
  ZJSTableWrapper(IUnknown* host_interface, std::span<const MemberRow> rows);
  // The window: shared by all pages, with a row named kNamedByHost that is
  // registered as |name_given_by_host|.
  ZJSTableWrapper(IUnknown* host_interface, std::span<const MemberRow> rows, SharedByAllPages,
                  std::string name_given_by_host);

  // Registers every named row in the current page's table.
  void RegisterRows();
  const std::string& name_given_by_host() const { return name_given_by_host_; }

 private:
  // The row registered under |name| in the current page, or null.
  const MemberRow* RegisteredRow(const CefString& name);

  std::span<const MemberRow> rows_;
  std::string name_given_by_host_;
};

class ZJSTableHandler : public ZJSCefV8Handler {
 public:
  explicit ZJSTableHandler(std::span<const MemberRow> rows) : rows_(rows) {}

  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;

 private:
  std::span<const MemberRow> rows_;
};
