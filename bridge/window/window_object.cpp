/*
 * Sets up the global object of each page and holds the table that ties the window's members to
 * their dispatch indices. When a script context is created, the functions, the objects made by the
 * rows' factories, the aide's value and this wrapper's identity are published as read-only values.
 * A page's call then enters the handler's Execute, which ends some calls on the renderer thread
 * and passes the others to the base handler. The service is looked up anew in each callback and
 * may be null, in which case the callback does nothing.
 */
#include "bridge/window/window_object.h"

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/events/api_event_object.h"
#include "bridge/ribbon/refused_value_note.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/run_script_event.h"
#include "bridge/storage/cloud_service.h"
#include "bridge/storage/plugin_storage_object.h"
#include "bridge/task_panes/task_pane_object.h"
#include "bridge/window/dock_aide.h"
#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/wrap_factories.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"

// The wrapper classes whose factories these members store (made by the
// presentation family).
class ZjPresApplication;

namespace {

// The window functions, in the order every page gets them after the
// application function.
constexpr const char* kPublishedFunctionsAfterApplication[] = {
    "UpdateRibbon", "ActivateTab",        "JS2Variant", "ShowDialog", "EndJsExec", "CreateTaskPane",
    "GetTaskPane",  "ShowExceptionError", "ExecFunc",   "alert",      "confirm",   "prompt",
};

}  // namespace

// ExecFunc and prompt are no members: the window's handler serves them on the
// renderer thread.
const MemberRow ZJSCommonGlobal::kMembers[] = {
    MethodRow(kNamedByHost, {0, 0}, &ZJSCommonGlobal::ApplicationFunction, WrapFactory<ZjPresApplication>),
    MethodRow("UpdateRibbon", {0, 1, {VT_BSTR}}, &ZJSCommonGlobal::UpdateRibbon),
    MethodRow("ActivateTab", {0, 1, {VT_BSTR}}, &ZJSCommonGlobal::ActivateTab),
    MethodRow("JS2Variant", {2, 2, {VT_I4, kAnyType}}, &ZJSCommonGlobal::JS2Variant),
    MethodRow("ShowDialog", {1, 5, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_BOOL}}, &ZJSCommonGlobal::ShowDialog),
    UnnamedRow(),
    MethodRow("EndJsExec", {0, kNoMaximumCount}, &ZJSCommonGlobal::EndJsExec),
    MethodRow("CreateTaskPane", {1, 2, {VT_BSTR, VT_BSTR}}, &ZJSCommonGlobal::CreateTaskPane, WrapFactory<ZJSTaskPane>),
    MethodRow("GetTaskPane", {1, 1, {VT_I4}}, &ZJSCommonGlobal::GetTaskPane, WrapFactory<ZJSTaskPane>),
    MethodRow("ShowExceptionError", {1, 1, {VT_BSTR}}, &ZJSCommonGlobal::ShowExceptionError),
    MethodRow("alert", {1, 1, {VT_BSTR}}, &ZJSCommonGlobal::Alert),
    MethodRow("confirm", {1, 1, {VT_BSTR}}, &ZJSCommonGlobal::Confirm),
    UnnamedRow(),
    // The value of the office-automation add-in's aide, when there is one.
    ReadOnlyRow("DockAide", nullptr),
    // Every page gets one of each object with a factory. A read through the
    // table (none reaches it while the objects are plain global values)
    // gives ApiEvent and PluginStorage a null object, which their factories
    // turn into a new object, and ORBCloudService nothing.
    ReadOnlyRow("ApiEvent", &ZJSCommonGlobal::NullObject, CreateApiEventObject),
    ReadOnlyRow("PluginStorage", &ZJSCommonGlobal::NullObject, CreatePluginStorageObject),
    ReadOnlyRow("ORBCloudService", nullptr, CreateCloudServiceObject),
};

// |app_function_name| stands in for the name of the first row, which the table marks as
// kNamedByHost. |host| is kept as a plain pointer, with no reference taken here.
ZJSCommonGlobal::ZJSCommonGlobal(const std::string& app_function_name, IDispatch* application, IZJSApiHost* host)
    : ZJSTableWrapper(application, kMembers, SharedByAllPages{}, app_function_name), host_(host) {}

void ZJSCommonGlobal::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  if (ZJSApiService* service = GetService()) service->GetRenderSession()->AddBrowser(browser);
}

void ZJSCommonGlobal::OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {
  if (ZJSApiService* service = GetService()) service->GetRenderSession()->RemoveBrowser(browser);
}

// The order matters little to the page, since its scripts run after this returns, but everything
// published here belongs to this one context and is made again for the next.
void ZJSCommonGlobal::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefV8Context> context) {
  ZJSApiService* service = GetService();
  if (service == nullptr || !browser || !context) return;
  // Declared before anything is published, so that it covers the factories and the aide's call
  // too, and ends on every way out.
  CurrentBrowserScope scope(service->GetBrowsersSession(), browser->GetIdentifier(), true);
  CefRefPtr<CefV8Value> global = context->GetGlobal();

  // A name that yields no function is skipped, so the page lacks that property instead of holding
  // an empty value.
  const auto publish_function = [&](const std::string& name) {
    CefRefPtr<CefV8Value> function;
    GetMemberFunction(function, name);
    if (function) global->SetValue(name, function, V8_PROPERTY_ATTRIBUTE_READONLY);
  };
  publish_function(app_function_name());
  for (const char* name : kPublishedFunctionsAfterApplication) publish_function(name);

  for (const MemberRow& row : kMembers) {
    // The kind test keeps out method rows such as CreateTaskPane, whose factory wraps results and
    // makes no global object. The factory test keeps out DockAide, whose value comes from the
    // add-in further down.
    if (row.kind != MemberKind::kReadOnly || row.factory == nullptr) continue;
    CefRefPtr<CefV8Value> object;
    row.factory(object, nullptr);
    if (object) global->SetValue(row.name, object, V8_PROPERTY_ATTRIBUTE_READONLY);
  }

  // Without an aide, or when it fills in no value, window.DockAide is not set at all, so a page
  // can test for it.
  if (IDockAide* dock_aide = service->LoadDockAide()) {
    CefRefPtr<CefV8Value> value;
    dock_aide->GetScriptObject(value);
    if (value) global->SetValue("DockAide", value, V8_PROPERTY_ATTRIBUTE_READONLY);
  }

  // This wrapper serves all pages, while this code runs for each context: the rows are registered
  // for the first one only, and later contexts find the count above zero.
  if (GetMemberCount() == 0) RegisterRows();
  global->SetValue(kInnerJSApiBaseName, CefV8Value::CreateInt(identity()), V8_PROPERTY_ATTRIBUTE_READONLY);
}

void ZJSCommonGlobal::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefRefPtr<CefV8Context> context) {
  // The state goes by browser id, whichever frame the context belonged to.
  if (ZJSApiService* service = GetService(); service && browser) service->DropBrowserState(browser->GetIdentifier());
}

// The creating function picks the handler class: a base handler would not serve ExecFunc and
// prompt. Without a service |out| comes back as it was passed in.
CefRefPtr<ZJSCefV8Handler>& ZJSCommonGlobal::GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) {
  if (ZJSApiService* service = GetService()) {
    service->FindOrCreateMemberTable(out, kClassName,
                                     []() -> ZJSCefV8Handler* { return new ZJSCommonGlobalHandler(); });
  }
  return out;
}

// Returning true tells the engine that the call was handled; with |retval| left unset the script
// gets undefined.
bool ZJSCommonGlobalHandler::Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                                     const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                                     CefString& exception) {
  if (name == CefString("ExecFunc")) {
    CefString text;
    // A missing or non-string argument leaves the text empty, and the empty script is still run or
    // posted.
    if (!arguments.empty() && arguments[0] && arguments[0]->IsString()) text = arguments[0]->GetStringValue();
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    CefRefPtr<CefBrowser> browser = context ? context->GetBrowser() : nullptr;
    if (!browser) return true;
    ZJSApiService* service = GetService();
    // At depth 1 or more a script run is already open and the text joins it, in the main frame
    // even when a subframe made the call. At depth 0 the text is posted as an event that carries
    // the browser's id.
    if (service && service->GetDepth() > 0) {
      // Nested in the running script, without a frame or a level of its own.
      browser->GetMainFrame()->ExecuteJavaScript(text, CefString(), 0);
    } else {
      PostRunScriptEvent(text.ToQString(), browser->GetIdentifier());
    }
    return true;
  }
  // Handled without a dialog or a value; passing it on would look for a member that the table does
  // not have.
  if (name == CefString("prompt")) return true;
  // The note is taken here because the arguments are still script values; the host thread gets
  // variants. The call goes on to the base handler in either case, and a wrong argument count is
  // left for the argument check.
  if (name == CefString("JS2Variant") && arguments.size() == 2) {
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    CefRefPtr<CefBrowser> browser = context ? context->GetBrowser() : nullptr;
    if (browser) NoteRefusedCallbackValue(browser->GetIdentifier(), arguments[0], arguments[1]);
  }
  return ZJSCefV8Handler::Execute(name, object, arguments, retval, exception);
}
