#include "bridge/window/window_functions.h"

#include <QString>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/show_dialog.h"
#include "bridge/ribbon/ribbon_bridge.h"
#include "bridge/ribbon/ribbon_results.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/message_boxes.h"
#include "bridge/task_panes/task_pane_window_functions.h"
#include "bridge/window/load_picture.h"
#include "bridge/window/window_object.h"
#include "bridge/wrappers/argument_check.h"
#include "bridge/wrappers/variant_helpers.h"
#include "host/interfaces/ribbon_interfaces.h"
#include "platform/com/variant_holder.h"

namespace {

constexpr char kNoAddinGroupText[] = "GetCurrentJSContext return NULL.";
constexpr char kJS2VariantValueText[] = "arguments error";

struct WindowFunctionRule {
  int index;
  ArgumentRule rule;
};

constexpr WindowFunctionRule kArgumentRules[] = {
    {kWindowApplicationFunction, {0, 0}},
    {kWindowUpdateRibbon, {0, 1, {VT_BSTR}}},
    {kWindowActivateTab, {0, 1, {VT_BSTR}}},
    {kWindowJS2Variant, {2, 2, {VT_I4, kAnyType}}},
    {kWindowShowDialog, {1, 5, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_BOOL}}},
    {kWindowEndJsExec, {0, kNoMaximumCount}},
    {kWindowCreateTaskPane, {1, 2, {VT_BSTR, VT_BSTR}}},
    {kWindowGetTaskPane, {1, 1, {VT_I4}}},
    {kWindowShowExceptionError, {1, 1, {VT_BSTR}}},
    {kWindowAlert, {1, 1, {VT_BSTR}}},
    {kWindowConfirm, {1, 1, {VT_BSTR}}},
};

QString StringArgument(const VARIANT& argument) {
  return argument.bstrVal ? QString::fromUtf16(argument.bstrVal, SysStringLen(argument.bstrVal)) : QString();
}

ZJSBrowsersSession* Session() {
  ZJSApiService* service = GetService();
  return service ? service->GetBrowsersSession() : nullptr;
}

// The add-in of the page whose script runs, with a reference the holder
// releases; null when the page belongs to no add-in (or one already gone).
class CurrentAddin {
 public:
  CurrentAddin() {
    ZJSBrowsersSession* session = Session();
    ribbon_ = session ? ZJSRibbon::AcquireLive(session->CurrentGroup()) : nullptr;
  }
  ~CurrentAddin() {
    if (ribbon_) ribbon_->Release();
  }
  CurrentAddin(const CurrentAddin&) = delete;
  CurrentAddin& operator=(const CurrentAddin&) = delete;

  ZJSRibbon* ribbon() const { return ribbon_; }

 private:
  ZJSRibbon* ribbon_;
};

using WindowFunction = void (*)(ZJSCommonGlobal& window, std::vector<VARIANT>& args, VARIANT* result,
                                CefString& exception);

void ApplicationFunction(ZJSCommonGlobal& window, std::vector<VARIANT>&, VARIANT* result, CefString&) {
  SetVariantDispatch(result, window.application());
}

// Without an argument the whole ribbon, else the one control.
void UpdateRibbon(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT*, CefString& exception) {
  const CurrentAddin addin;
  if (addin.ribbon() == nullptr) {
    exception = kNoAddinGroupText;
    return;
  }
  // Nothing to do until the host has handed its ribbon over.
  IRibbonUI* ui = addin.ribbon()->GetRibbonUI();
  if (ui == nullptr) return;
  if (args.empty()) {
    ui->Invalidate();
  } else {
    ui->InvalidateControl(args[0].bstrVal);
  }
}

void ActivateTab(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT*, CefString& exception) {
  const CurrentAddin addin;
  if (addin.ribbon() == nullptr) {
    exception = kNoAddinGroupText;
    return;
  }
  IRibbonUI* ui = addin.ribbon()->GetRibbonUI();
  if (ui != nullptr && !args.empty()) ui->ActivateTab(args[0].bstrVal);
}

// Hands a page function's value back to the ribbon callback waiting for it:
// a boolean as it is, a string as the picture of the add-in's image file of
// that name when there is one, else as the string.
void JS2Variant(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT* result, CefString& exception) {
  const VARTYPE value_type = args[1].vt;
  if (value_type != VT_BOOL && value_type != VT_BSTR) {
    exception = kJS2VariantValueText;
    return;
  }
  const RibbonResultToken token = args[0].lVal;
  if (token == 0) return;
  ZJSBrowsersSession* session = Session();
  const int page = session ? session->GetCurrentBrowserId() : -1;

  VariantHolder value;
  if (value_type == VT_BOOL) {
    value = make_variant::Bool(args[1].boolVal ? VARIANT_TRUE : VARIANT_FALSE);
  } else {
    const CurrentAddin addin;
    if (addin.ribbon() == nullptr) {
      exception = kNoAddinGroupText;
      return;
    }
    IPicture* picture = nullptr;
    if (SUCCEEDED(LoadPicture(addin.ribbon()->PageFolder() + StringArgument(args[1]), &picture))) {
      value = make_variant::Unknown(picture);
      picture->Release();
    } else {
      value = VariantHolder(args[1]);
    }
  }
  PendingRibbonResults::Instance().Deliver(token, page, *value);
  SetVariantBool(result, VARIANT_TRUE);
}

void ShowDialog(ZJSCommonGlobal& window, std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  ZJSBrowsersSession* session = Session();
  ShowDialogBrowser(window.host_object(), session ? session->CurrentGroup() : kNoBrowserGroup,
                    DialogOptionsFromArguments(args));
  SetVariantBool(result, VARIANT_TRUE);
}

void EndJsExec(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT*, CefString&) {
  if (ZJSApiService* service = GetService()) service->LeaveScriptLevel();
}

void CreateTaskPane(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  CreateTaskPaneForCurrentPage(args, result);
}

void GetTaskPane(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  GetTaskPaneForCurrentPage(args, result);
}

void ShowExceptionError(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ShowWarningMessageBox(StringArgument(args[0]));
}

void Alert(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ShowAlertMessageBox(StringArgument(args[0]));
}

void Confirm(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  SetVariantBool(result, ShowConfirmMessageBox(StringArgument(args[0])) ? VARIANT_TRUE : VARIANT_FALSE);
}

WindowFunction FunctionOfIndex(int index) {
  switch (index) {
    case kWindowApplicationFunction:
      return ApplicationFunction;
    case kWindowUpdateRibbon:
      return UpdateRibbon;
    case kWindowActivateTab:
      return ActivateTab;
    case kWindowJS2Variant:
      return JS2Variant;
    case kWindowShowDialog:
      return ShowDialog;
    case kWindowEndJsExec:
      return EndJsExec;
    case kWindowCreateTaskPane:
      return CreateTaskPane;
    case kWindowGetTaskPane:
      return GetTaskPane;
    case kWindowShowExceptionError:
      return ShowExceptionError;
    case kWindowAlert:
      return Alert;
    case kWindowConfirm:
      return Confirm;
    default:
      return nullptr;
  }
}

}  // namespace

bool CheckWindowFunctionArgs(int index, std::vector<VARIANT>& args) {
  for (const WindowFunctionRule& function : kArgumentRules) {
    if (function.index == index) return ArgsMatch(args, function.rule);
  }
  return false;
}

void CallWindowFunction(ZJSCommonGlobal& window, int index, std::vector<VARIANT>& args, VARIANT* result,
                        CefString& exception) {
  if (WindowFunction function = FunctionOfIndex(index)) function(window, args, result, exception);
}
