// ZJSCommonGlobal: the engine's one application object and the wrapper
// behind the window object of every page. As the application it follows the
// renderer's browsers and script contexts; when a page's context is created
// it puts the window functions and objects on the page's global object and
// links that object to this wrapper through "InnerJSApiBase".
//
// ZJSCommonGlobalHandler is the window's member table (one per page): it
// serves ExecFunc and prompt on the renderer thread and hands every other
// window function to the host thread like any wrapper method.
#pragma once

#include <string>
#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/member_table.h"
#include "engine/cef_app.h"
#include "engine/cef_browser_process_handler.h"
#include "engine/cef_render_process_handler.h"
#include "platform/com/dispatch.h"

struct IZJSApiHost;

class ZJSCommonGlobal : public CefApp,
                        public CefBrowserProcessHandler,
                        public CefRenderProcessHandler,
                        public ZJSApiBase {
 public:
  // The class name of the window's member table.
  static constexpr char kClassName[] = "ZJSCommonGlobal";

  // |application| (may be null) is the host application's IDispatch.
  ZJSCommonGlobal(const std::string& app_function_name, IDispatch* application, IZJSApiHost* host);

  const std::string& app_function_name() const { return app_function_name_; }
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
  bool GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result,
                   CefString& exception) override;
  bool CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args,
                  VARIANT* result, CefString& exception) override;
  bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) override;
  CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) override;

 private:
  ~ZJSCommonGlobal() override = default;
  // Registers the window's members in the current page's table.
  void RegisterWindowMembers();

  std::string app_function_name_;
  IZJSApiHost* host_;
};

class ZJSCommonGlobalHandler : public ZJSCefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;
};
