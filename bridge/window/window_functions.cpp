// The window functions that run on the host thread, inside a script run.
#include "bridge/window/window_object.h"

#include <QString>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/show_dialog.h"
#include "bridge/ribbon/ribbon_bridge.h"
#include "bridge/ribbon/ribbon_results.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/message_boxes.h"
#include "bridge/task_panes/task_pane_window_functions.h"
#include "bridge/window/load_picture.h"
#include "bridge/wrappers/variant_helpers.h"
#include "host/interfaces/ribbon_interfaces.h"
#include "platform/com/bstr_qstring.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr char kNoAddinGroupText[] = "GetCurrentJSContext return NULL.";
constexpr char kJS2VariantValueText[] = "arguments error";

// The ribbon of the add-in of the page whose script runs; null when the
// page belongs to no add-in (or one already gone).
ComRef<ZJSRibbon> CurrentAddin() {
  ZJSBrowsersSession* session = ServiceBrowsersSession();
  return session ? ZJSRibbon::AcquireLive(session->CurrentGroup()) : nullptr;
}

}  // namespace

void ZJSCommonGlobal::ApplicationFunction(std::vector<VARIANT>&, VARIANT* result, CefString&) {
  SetVariantDispatch(result, application());
}

// Without an argument the whole ribbon, else the one control.
void ZJSCommonGlobal::UpdateRibbon(std::vector<VARIANT>& args, VARIANT*, CefString& exception) {
  const ComRef<ZJSRibbon> addin = CurrentAddin();
  if (!addin) {
    exception = kNoAddinGroupText;
    return;
  }
  // Nothing to do until the host has handed its ribbon over.
  IRibbonUI* ui = addin->GetRibbonUI();
  if (ui == nullptr) return;
  if (args.empty()) {
    ui->Invalidate();
  } else {
    ui->InvalidateControl(args[0].bstrVal);
  }
}

void ZJSCommonGlobal::ActivateTab(std::vector<VARIANT>& args, VARIANT*, CefString& exception) {
  const ComRef<ZJSRibbon> addin = CurrentAddin();
  if (!addin) {
    exception = kNoAddinGroupText;
    return;
  }
  IRibbonUI* ui = addin->GetRibbonUI();
  if (ui != nullptr && !args.empty()) ui->ActivateTab(args[0].bstrVal);
}

// Hands a page function's value back to the ribbon callback waiting for it:
// a boolean as it is, a string as the picture of the add-in's image file of
// that name when there is one, else as the string.
void ZJSCommonGlobal::JS2Variant(std::vector<VARIANT>& args, VARIANT* result, CefString& exception) {
  const VARTYPE value_type = args[1].vt;
  if (value_type != VT_BOOL && value_type != VT_BSTR) {
    exception = kJS2VariantValueText;
    return;
  }
  const RibbonResultToken token = args[0].lVal;
  if (token == 0) return;
  ZJSBrowsersSession* session = ServiceBrowsersSession();
  const int page = session ? session->GetCurrentBrowserId() : -1;

  VariantHolder value;
  if (value_type == VT_BOOL) {
    value = make_variant::Bool(args[1].boolVal ? VARIANT_TRUE : VARIANT_FALSE);
  } else {
    const ComRef<ZJSRibbon> addin = CurrentAddin();
    if (!addin) {
      exception = kNoAddinGroupText;
      return;
    }
    ComRef<IPicture> picture;
    if (SUCCEEDED(LoadPicture(addin->PageFolder() + QStringFromBstr(args[1].bstrVal), picture.Receive()))) {
      value = make_variant::Unknown(picture.get());
    } else {
      value = VariantHolder(args[1]);
    }
  }
  PendingRibbonResults::Instance().Deliver(token, page, *value);
  SetVariantBool(result, VARIANT_TRUE);
}

void ZJSCommonGlobal::ShowDialog(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  ZJSBrowsersSession* session = ServiceBrowsersSession();
  ShowDialogBrowser(host_object(), session ? session->CurrentGroup() : kNoBrowserGroup,
                    DialogOptionsFromArguments(args));
  SetVariantBool(result, VARIANT_TRUE);
}

void ZJSCommonGlobal::EndJsExec(std::vector<VARIANT>&, VARIANT*, CefString&) {
  if (ZJSApiService* service = GetService()) service->LeaveScriptLevel();
}

void ZJSCommonGlobal::CreateTaskPane(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  CreateTaskPaneForCurrentPage(args, result);
}

void ZJSCommonGlobal::GetTaskPane(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  GetTaskPaneForCurrentPage(args, result);
}

void ZJSCommonGlobal::ShowExceptionError(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ShowWarningMessageBox(QStringFromBstr(args[0].bstrVal));
}

void ZJSCommonGlobal::Alert(std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ShowAlertMessageBox(QStringFromBstr(args[0].bstrVal));
}

void ZJSCommonGlobal::Confirm(std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  SetVariantBool(result, ShowConfirmMessageBox(QStringFromBstr(args[0].bstrVal)) ? VARIANT_TRUE : VARIANT_FALSE);
}

void ZJSCommonGlobal::NullObject(VARIANT* result) { make_variant::Dispatch(nullptr).MoveInto(result); }
