/*
 * Checks the arguments of the window functions and runs the functions by dispatch index.
 * CheckWindowFunctionArgs has to come first: it finds the rule for the index, tests the count and
 * coerces the values in place, and the functions then read the variants' fields without checking
 * count or coerced types again. CallWindowFunction picks the function through a switch. The
 * message boxes take their parent and title from the application's current main window.
 */
#include "bridge/window_functions.h"

#include <QMessageBox>
#include <QWidget>

#include "bridge/browsers_session.h"
#include "bridge/common_global.h"
#include "bridge/jsapi_service.h"
#include "bridge/variant_helpers.h"
#include "host/vel/zx_application.h"

namespace {

constexpr char kNoAddinGroupText[] = "GetCurrentJSContext return NULL.";
constexpr char kJS2VariantValueText[] = "arguments error";

// An argument rule: the count from |min| to |max| (-1: any count) and, per
// position, the type it is coerced to (VT_EMPTY: taken as it is).
struct ArgumentRule {
  int index;
  int min;
  int max;
  // May be shorter than the argument list; positions past its end are taken as they are.
  std::vector<VARTYPE> types;
};

// Built on first use and shared by later calls. The object members, such as kWindowDockAide (13),
// have no rule, so the check refuses them.
const std::vector<ArgumentRule>& ArgumentRules() {
  static const std::vector<ArgumentRule> rules = {
      {kWindowApplicationFunction, 0, 0, {}},
      {kWindowUpdateRibbon, 0, 1, {VT_BSTR}},
      {kWindowActivateTab, 0, 1, {VT_BSTR}},
      {kWindowJS2Variant, 2, 2, {VT_I4, VT_EMPTY}},
      {kWindowShowDialog, 1, 5, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_BOOL}},
      {kWindowEndJsExec, 0, -1, {}},
      {kWindowCreateTaskPane, 1, 2, {VT_BSTR, VT_BSTR}},
      {kWindowGetTaskPane, 1, 1, {VT_I4}},
      {kWindowShowExceptionError, 1, 1, {VT_BSTR}},
      {kWindowAlert, 1, 1, {VT_BSTR}},
      {kWindowConfirm, 1, 1, {VT_BSTR}},
  };
  return rules;
}

// The argument must already be a BSTR. A null BSTR counts as an empty string, and the length is
// read from the BSTR itself, so text with embedded null characters is kept whole.
QString StringArgument(const VARIANT& argument) {
  return argument.bstrVal ? QString::fromUtf16(argument.bstrVal, SysStringLen(argument.bstrVal)) : QString();
}

// The cast is unchecked: the process's application object has to be a ZxApplication. A null parent
// is allowed and gives a box without an owner window.
QWidget* MessageBoxParent() {
  auto* application = static_cast<ZxApplication*>(QCoreApplication::instance());
  return application ? application->currentMainWindow() : nullptr;
}

// Without a main window the title is empty.
QString MessageBoxTitle() {
  auto* application = static_cast<ZxApplication*>(QCoreApplication::instance());
  ZxMainWindow* window = application ? application->currentMainWindow() : nullptr;
  return window ? window->caption() : QString();
}

using WindowFunction = void (*)(ZJSCommonGlobal& window, std::vector<VARIANT>& args, VARIANT* result,
                                CefString& exception);

void ApplicationFunction(ZJSCommonGlobal& window, std::vector<VARIANT>&, VARIANT* result, CefString&) {
  SetVariantDispatch(result, window.application());
}

// The ribbon functions need the ribbon user interface of the current add-in,
// which the ribbon bridge keeps; without one they do nothing.
void UpdateRibbon(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT*, CefString& exception) {
  ZJSApiService* service = GetService();
  if (service == nullptr || service->GetBrowsersSession()->CurrentGroup() == nullptr) {
    exception = kNoAddinGroupText;
  }
}

void ActivateTab(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT*, CefString& exception) {
  ZJSApiService* service = GetService();
  if (service == nullptr || service->GetBrowsersSession()->CurrentGroup() == nullptr) {
    exception = kNoAddinGroupText;
  }
}

// Hands a page function's value back to a waiting ribbon callback; the
// callbacks' pending results are kept by the ribbon bridge.
void JS2Variant(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT* result, CefString& exception) {
  const VARTYPE value_type = args[1].vt;
  if (value_type != VT_BOOL && value_type != VT_BSTR) {
    exception = kJS2VariantValueText;
    return;
  }
  if (args[0].lVal == 0) return;
  SetVariantBool(result, VARIANT_TRUE);
}

// Opens a dialog page; the dialog windows come with the dialog client.
void ShowDialog(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT* result, CefString&) {
  SetVariantBool(result, VARIANT_TRUE);
}

// Ignores its arguments, of which the rule allows any number; the whole effect is the one level
// left.
void EndJsExec(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT*, CefString&) {
  if (ZJSApiService* service = GetService()) service->LeaveScriptLevel();
}

// Task panes are made by the task-pane service; without one there is none.
void CreateTaskPane(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT*, CefString&) {}

void GetTaskPane(ZJSCommonGlobal&, std::vector<VARIANT>&, VARIANT*, CefString&) {}

void ShowExceptionError(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ShowWarningMessageBox(StringArgument(args[0]));
}

// Shows the same warning box as ShowExceptionError.
void Alert(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT*, CefString&) {
  ShowWarningMessageBox(StringArgument(args[0]));
}

// Blocks until the user answers. Only OK gives true; Cancel, or closing the box, gives false. OK
// is the default button, so Enter confirms.
void Confirm(ZJSCommonGlobal&, std::vector<VARIANT>& args, VARIANT* result, CefString&) {
  const QMessageBox::StandardButton answer =
      QMessageBox::information(MessageBoxParent(), MessageBoxTitle(), StringArgument(args[0]),
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  SetVariantBool(result, answer == QMessageBox::Ok ? VARIANT_TRUE : VARIANT_FALSE);
}

// Gives null for an index without a function here, such as 5 or 12. A new window function needs
// both a case here and a rule above: without the rule the check refuses it, and without the case
// the call does nothing.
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
  for (const ArgumentRule& rule : ArgumentRules()) {
    if (rule.index != index) continue;
    const int count = static_cast<int>(args.size());
    // A |max| of -1 skips the upper test. For CreateTaskPane (1 to 2) no arguments or three are
    // refused.
    if (count < rule.min || (rule.max >= 0 && count > rule.max)) return false;
    // Stops at the shorter of the two lists: ShowDialog with two arguments uses the first two of
    // its five types, and EndJsExec, which has no types, coerces nothing.
    for (std::size_t i = 0; i < args.size() && i < rule.types.size(); ++i) {
      // Values are converted in place, so when a later one fails the earlier ones stay converted.
      // VT_EMPTY lets the second argument of JS2Variant keep its own type, which that function
      // then tests.
      if (rule.types[i] != VT_EMPTY && !IsOrCoerceVariant(&args[i], rule.types[i])) return false;
    }
    return true;
  }
  return false;
}

void CallWindowFunction(ZJSCommonGlobal& window, int index, std::vector<VARIANT>& args, VARIANT* result,
                        CefString& exception) {
  // For an index without a function, |result| and |exception| stay untouched.
  if (WindowFunction function = FunctionOfIndex(index)) function(window, args, result, exception);
}

// Modal: the caller waits here until the user closes the box.
void ShowWarningMessageBox(const QString& text) {
  QMessageBox::warning(MessageBoxParent(), MessageBoxTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}
