// ZJSCommonGlobal: the engine's one application object and the wrapper
// behind the window object of every page. As the application it follows the
// renderer's browsers and script contexts; when a page's context is created
// it puts the window functions and objects on the page's global object and
// links that object to this wrapper through "InnerJSApiBase".
//
// Its members are one table of rows (window_object.cpp); the window functions
// that run on the host thread are in window_functions.cpp.
//
// ZJSCommonGlobalHandler is the window's member table (one per page): it
// serves ExecFunc and prompt on the renderer thread and hands every other
// window function to the host thread like any wrapper method.
#pragma once

#include <string>
#include <vector>

#include "bridge/wrappers/member_table.h"
#include "bridge/wrappers/table_wrapper.h"
#include "engine/cef_app.h"
#include "engine/cef_browser_process_handler.h"
#include "engine/cef_render_process_handler.h"
#include "platform/com/dispatch.h"

struct IZJSApiHost;

class ZJSCommonGlobal : public CefApp,
                        public CefBrowserProcessHandler,
                        public CefRenderProcessHandler,
                        public ZJSTableWrapper {
 public:
  // The class name of the window's member table.
  static constexpr char kClassName[] = "ZJSCommonGlobal";

  // |application| (may be null) is the host application's IDispatch.
  ZJSCommonGlobal(const std::string& app_function_name, IDispatch* application, IZJSApiHost* host);

  const std::string& app_function_name() const { return name_given_by_host(); }
  IDispatch* application() { return static_cast<IDispatch*>(GetInterface()); }
  IZJSApiHost* host_object() const { return host_; }

  // CefApp
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // CefRenderProcessHandler (renderer thread)
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;

  // ZJSApiBase
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  ~ZJSCommonGlobal() override = default;

  // The members by dispatch index (window_object.cpp).
  static const MemberRow kMembers[];

  // The window functions (host thread, inside a script run;
  // window_functions.cpp).
  void ApplicationFunction(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void UpdateRibbon(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void ActivateTab(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void JS2Variant(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void ShowDialog(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void EndJsExec(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void CreateTaskPane(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void GetTaskPane(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void ShowExceptionError(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void Alert(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  void Confirm(std::vector<VARIANT>& args, VARIANT* result, CefString& exception);
  // A null object, which the member's factory turns into a new object.
  void NullObject(VARIANT* result);

  IZJSApiHost* host_;
};

class ZJSCommonGlobalHandler : public ZJSCefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;
};
