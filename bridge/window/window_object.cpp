#include "bridge/window/window_object.h"

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/events/api_event_object.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/run_script_event.h"
#include "bridge/storage/cloud_service.h"
#include "bridge/storage/plugin_storage_object.h"
#include "bridge/task_panes/task_pane_object.h"
#include "bridge/window/dock_aide.h"
#include "bridge/window/window_functions.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/wrap_factories.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"

// The wrapper classes whose factories these members store (made by the
// presentation family).
class ZjPresApplication;

namespace {

// The window functions, in the order they are put on every page.
constexpr const char* kPublishedFunctionsAfterApplication[] = {
    "UpdateRibbon",       "ActivateTab", "JS2Variant", "ShowDialog", "EndJsExec", "CreateTaskPane", "GetTaskPane",
    "ShowExceptionError", "ExecFunc",    "alert",      "confirm",    "prompt",
};

struct WindowMember {
  const char* name;  // null: the application function
  MemberKind kind;
  int index;
  WrapFactoryFn factory;
};

constexpr WindowMember kWindowMembers[] = {
    {nullptr, MemberKind::kMethod, kWindowApplicationFunction, WrapFactory<ZjPresApplication>},
    {"UpdateRibbon", MemberKind::kMethod, kWindowUpdateRibbon, nullptr},
    {"ActivateTab", MemberKind::kMethod, kWindowActivateTab, nullptr},
    {"JS2Variant", MemberKind::kMethod, kWindowJS2Variant, nullptr},
    {"ShowDialog", MemberKind::kMethod, kWindowShowDialog, nullptr},
    {"EndJsExec", MemberKind::kMethod, kWindowEndJsExec, nullptr},
    {"CreateTaskPane", MemberKind::kMethod, kWindowCreateTaskPane, WrapFactory<ZJSTaskPane>},
    {"GetTaskPane", MemberKind::kMethod, kWindowGetTaskPane, WrapFactory<ZJSTaskPane>},
    {"ShowExceptionError", MemberKind::kMethod, kWindowShowExceptionError, nullptr},
    {"alert", MemberKind::kMethod, kWindowAlert, nullptr},
    {"confirm", MemberKind::kMethod, kWindowConfirm, nullptr},
    {"DockAide", MemberKind::kReadOnly, kWindowDockAide, nullptr},
    {"ApiEvent", MemberKind::kReadOnly, kWindowApiEvent, CreateApiEventObject},
    {"PluginStorage", MemberKind::kReadOnly, kWindowPluginStorage, CreatePluginStorageObject},
    {"ORBCloudService", MemberKind::kReadOnly, kWindowCloudService, CreateCloudServiceObject},
};

}  // namespace

ZJSCommonGlobal::ZJSCommonGlobal(const std::string& app_function_name, IDispatch* application, IZJSApiHost* host)
    : ZJSApiBase(application, SharedByAllPages{}), app_function_name_(app_function_name), host_(host) {}

void ZJSCommonGlobal::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  if (ZJSApiService* service = GetService()) service->GetRenderSession()->AddBrowser(browser);
}

void ZJSCommonGlobal::OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {
  if (ZJSApiService* service = GetService()) service->GetRenderSession()->RemoveBrowser(browser);
}

void ZJSCommonGlobal::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefV8Context> context) {
  ZJSApiService* service = GetService();
  if (service == nullptr || !browser || !context) return;
  CurrentBrowserScope scope(service->GetBrowsersSession(), browser->GetIdentifier(), true);
  CefRefPtr<CefV8Value> global = context->GetGlobal();

  const auto publish_function = [&](const std::string& name) {
    CefRefPtr<CefV8Value> function;
    GetMemberFunction(function, name);
    if (function) global->SetValue(name, function, V8_PROPERTY_ATTRIBUTE_READONLY);
  };
  publish_function(app_function_name_);
  for (const char* name : kPublishedFunctionsAfterApplication) publish_function(name);

  const auto publish_object = [&](const char* name, WrapFactoryFn factory) {
    CefRefPtr<CefV8Value> object;
    factory(object, nullptr);
    if (object) global->SetValue(name, object, V8_PROPERTY_ATTRIBUTE_READONLY);
  };
  publish_object("ApiEvent", CreateApiEventObject);
  publish_object("PluginStorage", CreatePluginStorageObject);
  publish_object("ORBCloudService", CreateCloudServiceObject);

  if (IDockAide* dock_aide = service->LoadDockAide()) {
    CefRefPtr<CefV8Value> value;
    dock_aide->GetScriptObject(value);
    if (value) global->SetValue("DockAide", value, V8_PROPERTY_ATTRIBUTE_READONLY);
  }

  if (GetMemberCount() == 0) RegisterWindowMembers();
  global->SetValue(kInnerJSApiBaseName, CefV8Value::CreateInt(identity()), V8_PROPERTY_ATTRIBUTE_READONLY);
}

void ZJSCommonGlobal::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefRefPtr<CefV8Context> context) {
  if (ZJSApiService* service = GetService(); service && browser) service->DropBrowserState(browser->GetIdentifier());
}

void ZJSCommonGlobal::RegisterWindowMembers() {
  for (const WindowMember& member : kWindowMembers) {
    RegisterMember(member.name ? std::string(member.name) : app_function_name_, member.kind, member.index,
                   member.factory);
  }
}

bool ZJSCommonGlobal::GetProperty(const CefString& name, CefRefPtr<CefV8Value> object, VARIANT* result,
                                  CefString& exception) {
  const int index = GetMemberIndex(name);
  if (index == kWindowApiEvent || index == kWindowPluginStorage) {
    // A null object, which the member's factory turns into a new object.
    VariantClear(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = nullptr;
  }
  return true;
}

bool ZJSCommonGlobal::CallMethod(const CefString& name, CefRefPtr<CefV8Value> object, std::vector<VARIANT>& args,
                                 VARIANT* result, CefString& exception) {
  CallWindowFunction(*this, GetMemberIndex(name), args, result, exception);
  return true;
}

bool ZJSCommonGlobal::CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) {
  if (CheckWindowFunctionArgs(GetMemberIndex(name), args)) return true;
  RefuseArguments(exception);
  return false;
}

CefRefPtr<ZJSCefV8Handler>& ZJSCommonGlobal::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) service->FindOrCreateGlobalMemberTable(out, kClassName);
  return out;
}

bool ZJSCommonGlobalHandler::Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                                     const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                                     CefString& exception) {
  if (name == CefString("ExecFunc")) {
    CefString text;
    if (!arguments.empty() && arguments[0] && arguments[0]->IsString()) text = arguments[0]->GetStringValue();
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    CefRefPtr<CefBrowser> browser = context ? context->GetBrowser() : nullptr;
    if (!browser) return true;
    ZJSApiService* service = GetService();
    if (service && service->GetDepth() > 0) {
      // Nested in the running script, without a frame or a level of its own.
      browser->GetMainFrame()->ExecuteJavaScript(text, CefString(), 0);
    } else {
      PostRunScriptEvent(text.ToQString(), browser->GetIdentifier());
    }
    return true;
  }
  if (name == CefString("prompt")) return true;
  return ZJSCefV8Handler::Execute(name, object, arguments, retval, exception);
}
