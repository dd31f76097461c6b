/*
 * Serves the two page calls that open a task pane and look one up by id. Both go through the
 * runtime's service to its task-pane service and hand the borrowed pane back as a dispatch result.
 * The arguments are read without tests, so their count and types must be settled before either
 * function runs.
 */
#include "bridge/task_panes/task_pane_window_functions.h"

#include <QString>

#include "bridge/browsers/browser_registry.h"
#include "bridge/service/js_api_service.h"
#include "bridge/task_panes/task_pane_service.h"
#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/bstr_qstring.h"
#include "platform/win32/wide_text.h"

void CreateTaskPaneForCurrentPage(std::vector<VARIANT>& args, VARIANT* result) {
  ZJSApiService* service = GetService();
  ZJSBrowsersSession* session = ServiceBrowsersSession();
  // Leaving early keeps |result| as the caller set it.
  if (service == nullptr || session == nullptr) return;
  // The pane's page belongs to the add-in of the page that opens it.
  const BrowserGroupKey group = session->CurrentGroup();
  // With one argument the title is a null string.
  const QString title = args.size() > 1 ? QStringFromBstr(args[1].bstrVal) : QString();
  SetVariantDispatch(result, service->GetTPService()->CreateTaskPane(group, QStringFromBstr(args[0].bstrVal), title));
}

void GetTaskPaneForCurrentPage(std::vector<VARIANT>& args, VARIANT* result) {
  ZJSApiService* service = GetService();
  if (service == nullptr) return;
  SetVariantDispatch(result, service->GetTPService()->GetTaskPane(args[0].lVal));
}
