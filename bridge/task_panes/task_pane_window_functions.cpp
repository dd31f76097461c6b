#include "bridge/task_panes/task_pane_window_functions.h"

#include <QString>

#include "bridge/browsers/browser_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/task_panes/task_pane_service.h"
#include "bridge/wrappers/variant_helpers.h"
#include "platform/win32/wide_text.h"

namespace {

QString StringOf(const VARIANT& text) {
  return QStringFromWide(text.bstrVal, SysStringLen(text.bstrVal));
}

}  // namespace

void CreateTaskPaneForCurrentPage(std::vector<VARIANT>& args, VARIANT* result) {
  ZJSApiService* service = GetService();
  if (service == nullptr) return;
  // The pane's page belongs to the add-in of the page that opens it.
  const BrowserGroupKey group = service->GetBrowsersSession()->CurrentGroup();
  const QString title = args.size() > 1 ? StringOf(args[1]) : QString();
  SetVariantDispatch(result, service->GetTPService()->CreateTaskPane(group, StringOf(args[0]), title));
}

void GetTaskPaneForCurrentPage(std::vector<VARIANT>& args, VARIANT* result) {
  ZJSApiService* service = GetService();
  if (service == nullptr) return;
  SetVariantDispatch(result, service->GetTPService()->GetTaskPane(args[0].lVal));
}
